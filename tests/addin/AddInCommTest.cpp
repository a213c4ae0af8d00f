/*
 * Checks how the add-in finds the AddInComm module, loads it, registers with it and answers the
 * commands it forwards. A test typically copies a prebuilt module under dir_ as AIC.mod or
 * AIC.dll, sets registry values where the search should follow them, then passes ModuleFileIn's
 * path as the add-in's own location. Loaded modules belong to the process, not to a test, so
 * TearDown unloads them before the base fixture ends. The last test calls the callback directly
 * and needs no module.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AddInCommModules.h"
#include "addin/AddInComm.h"
#include "platform/dynlib/DynLib.h"
#include "platform/registry/RegistryFixture.h"
#include "platform/registry/RegistryText.h"

namespace qm::addin {
namespace {

using namespace platform;
namespace fs = std::filesystem;

class AddInCommTest : public RegistryFixture {
protected:
    void TearDown() override {
        // The add-in's code is linked in: its table of the module's functions
        // stays, unused, until the next test's load replaces it.
        test::UnloadAddInCommModules();
        RegistryFixture::TearDown();
    }
    // A folder standing for where the add-in's own module lives.
    std::string ModuleFileIn(const std::string& folder) {
        fs::create_directories(dir_.Path() / folder);
        return (dir_.Path() / folder / "Quillmark.so").string();
    }
    // The target name decides whether the search can find the copy, so one prebuilt file can play
    // AIC.mod or AIC.dll. copy_file throws when the target already exists.
    void CopyModule(const char* from, const std::string& folder, const char* name) {
        fs::create_directories(dir_.Path() / folder);
        fs::copy_file(from, dir_.Path() / folder / name);
    }
    static std::string LoadedFile(const char* name) {
        HMODULE module = GetModuleHandle(name);
        return module == nullptr ? std::string() : GetModuleFileName(module);
    }
};

TEST_F(AddInCommTest, AbsentEverywhereIsNotLoaded) {
    EXPECT_FALSE(LoadAddInComm(ModuleFileIn("addin")));
    EXPECT_FALSE(HostRegistryPath());
    EXPECT_FALSE(IdeAddInDirectory());
}

TEST_F(AddInCommTest, FoundAsDllBesideTheModuleWhenNoModExists) {
    CopyModule(QM_AIC_DLL, "addin", "AIC.dll");
    ASSERT_TRUE(LoadAddInComm(ModuleFileIn("addin")));
    EXPECT_EQ(fs::path(LoadedFile("AIC.dll")), dir_.Path() / "addin" / "AIC.dll");
    EXPECT_NE(AddInComm().registerAddIn, nullptr);
}

TEST_F(AddInCommTest, TheModFromTheInstallersPathComesBeforeADllBesideTheModule) {
    CopyModule(QM_AIC_DLL, "addin", "AIC.dll");
    CopyModule(QM_AIC_MOD, "shared", "AIC.mod");
    RegSetText(HKEY_LOCAL_MACHINE, kAddInCommInstallKey, "Path", (dir_.Path() / "shared").string());
    // The candidates differ in both name and place, so this fixes the order for this pair, not
    // which of the two differences decides it.
    ASSERT_TRUE(LoadAddInComm(ModuleFileIn("addin")));
    EXPECT_EQ(fs::path(LoadedFile("AIC.mod")), dir_.Path() / "shared" / "AIC.mod");
}

TEST_F(AddInCommTest, TheEmbeddedIdesAddInFolderComesFromItsVersion) {
    Library host(LoadLibrary(QM_EVC_HOST));
    ASSERT_TRUE(host) << DynLibLastError();
    std::string version;
    ASSERT_TRUE(ReadProductVersion(QM_EVC_HOST, version));
    EXPECT_EQ(version, "3.00.0000.9500");
    EXPECT_EQ(HostRegistryPath(), "Software\\Microsoft\\CEStudio\\3.0\\evc");
    // The expected folder replaces the last part of this value and adds a slash: evc/bin leads to
    // evc/AddIns/. The 3.0 in the key matches the start of the version 3.00.0000.9500 read above.
    RegSetText(HKEY_CURRENT_USER, "Software\\Microsoft\\CEStudio\\3.0\\evc\\Directories",
               "Install Dirs", (dir_.Path() / "evc" / "bin").string());
    EXPECT_EQ(IdeAddInDirectory(), (dir_.Path() / "evc" / "AddIns").string() + "/");
    CopyModule(QM_AIC_DLL, "evc/AddIns", "AIC.dll");
    ASSERT_TRUE(LoadAddInComm(ModuleFileIn("addin")));
    EXPECT_EQ(fs::path(LoadedFile("AIC.dll")), dir_.Path() / "evc" / "AddIns" / "AIC.dll");
}

TEST_F(AddInCommTest, AModuleWithoutTheRequiredFunctionsIsUnloaded) {
    // The host is a loadable library without AddInComm's functions, so loading succeeds and the
    // refusal has to come from the function lookup. The null handle below shows that the load was
    // given back.
    CopyModule(QM_EVC_HOST, "addin", "AIC.mod");
    EXPECT_FALSE(LoadAddInComm(ModuleFileIn("addin")));
    EXPECT_EQ(GetModuleHandle("AIC.mod"), nullptr);
}

TEST_F(AddInCommTest, RegistersWithItsVersionAndTakesCommands) {
    CopyModule(QM_AIC_MOD, "addin", "AIC.mod");
    std::vector<std::string> boxes;
    SetCallbackMessageBox(
        [&](const std::string& text, const std::string&) { boxes.push_back(text); });
    long handle = RegisterWithAddInComm(ModuleFileIn("addin"));
    ASSERT_NE(handle, 0);
    AddInCommFunctions aic = AddInComm();
    EXPECT_EQ(aic.getAddIn(kAddInCommName), handle);
    char text[64];
    EXPECT_GT(aic.getAddInVersionString(handle, text, sizeof text), 0);
    EXPECT_STREQ(text, "1.2.3 Debug Build");
    int major = 0;
    int minor = 0;
    int revision = 0;
    ASSERT_EQ(aic.getAddInVersion(handle, &major, &minor, &revision), 1);
    EXPECT_EQ(major * 100 + minor * 10 + revision, 123);
    EXPECT_EQ(aic.sendCommand(handle, "7 days"), 7);
    EXPECT_EQ(boxes.size(), 1u);
    UnregisterFromAddInComm();
    EXPECT_EQ(aic.getAddInCount(), 0);
    SetCallbackMessageBox(nullptr);
}

TEST_F(AddInCommTest, WithoutTheVersionTextFunctionsRegistrationStillWorks) {
    CopyModule(QM_AIC_BARE, "addin", "AIC.mod");
    EXPECT_NE(RegisterWithAddInComm(ModuleFileIn("addin")), 0);
    // These two functions are optional: when missing, they stay null in the table and a handle is
    // still given out.
    EXPECT_EQ(AddInComm().setAddInVersionString, nullptr);
    EXPECT_EQ(AddInComm().getAddInVersionString, nullptr);
    UnregisterFromAddInComm();
}

TEST(AddInCommCallback, ShowsTheCommandAndAnswersItsNumber) {
    struct Case {
        const char* command;
        int result;
        bool box;
    };
    // The WTSDK_ prefix is matched with its case: it gives -1 without a box, while the lower-case
    // text counts as no number and gives 0. Leading digits are enough, so 12abc gives 12, and a
    // number too large stops at 2147483647.
    const Case cases[] = {
        {"42", 42, true},
        {"WTSDK_Hello", -1, false},
        {"wtsdk_lower", 0, true},
        {"12abc", 12, true},
        {"", 0, true},
        {"99999999999999999999", 2147483647, true},
        {"-7", -7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::vector<std::pair<std::string, std::string>> boxes;
        // Set anew each round because boxes lives for one round, and the hook of the round before
        // refers to one that is gone.
        SetCallbackMessageBox([&](const std::string& text, const std::string& caption) {
            boxes.emplace_back(text, caption);
        });
        EXPECT_EQ(AddInCommCallback(c.command), c.result);
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes[0].second, "Quillmark CallBack");
            EXPECT_EQ(boxes[0].first,
                      std::string("The callback found in this add-in is for demonstrative\n"
                                  "purposes only.\n\nYou passed the following command string "
                                  "to the add-in:\n") +
                          c.command +
                          "\n\nIf the string is a number, that will be the return value.");
        }
    }
    SetCallbackMessageBox(nullptr);
}

}  // namespace
}  // namespace qm::addin
