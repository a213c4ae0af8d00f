/*
 * Runs the register and unregister verbs inside the test process on a registry file in a temp
 * folder. Run adds --registry and catches both streams; the outcome is then read either as
 * entries, through Everything, or as raw bytes, through FileText. The later tests cover how the
 * module is found and when it is refused. QUILLMARK_MODULE and the current folder belong to the
 * whole process, so whatever a test changes there has to be put back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/module/ModuleVerb.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryDump.h"
#include "platform/registry/RegistryText.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

using namespace platform;

class ModuleVerbTest : public ::testing::Test {
protected:
    struct Result {
        int code;
        std::string out;
        std::string err;
    };
    // The variable would outlive the test that set it and send later tests in this process to the
    // wrong module.
    void TearDown() override { ::unsetenv("QUILLMARK_MODULE"); }

    // Names a path without creating it, so a test starts with no file unless it writes one.
    std::string File() const { return dir_.Dir() + "fresh/registry.reg"; }
    Result Run(const std::string& verb, std::vector<std::string> args = {}) const {
        // args is a copy, so the insert does not reach the caller's list; the words under test
        // follow the option.
        args.insert(args.begin(), {"--registry", File()});
        std::ostringstream out;
        std::ostringstream err;
        int code = RunModuleVerb(verb, args, QM_CLI_BINARY, out, err);
        return {code, out.str(), err.str()};
    }
    std::string FileText() const { return test::ReadBytes(File()); }
    // Every key and value of the three roots.
    std::map<std::string, std::string> Everything() const {
        // DumpRegistry is given just a root, so the file has to be chosen before the loop.
        RegistryUseFile(File());
        std::map<std::string, std::string> all;
        for (auto [root, name] :
             {std::pair{HKEY_CLASSES_ROOT, "HKCR\\"}, std::pair{HKEY_CURRENT_USER, "HKCU\\"},
              std::pair{HKEY_LOCAL_MACHINE, "HKLM\\"}}) {
            for (const auto& [key, value] : DumpRegistry(root)) {
                // The root's short name in front keeps equal paths under different roots apart in
                // the one map.
                all[name + key] = value;
            }
        }
        RegistryUseFile("");
        return all;
    }

    test::TempDir dir_;
};

TEST_F(ModuleVerbTest, RegisterThenUnregisterLeavesAFreshRegistryAsItWas) {
    Result registered = Run("register");
    ASSERT_EQ(registered.code, 0) << registered.err;
    EXPECT_NE(registered.out.find("registered Quillmark.DSAddIn.1"), std::string::npos);
    auto all = Everything();
    // Indexing adds an empty string for a missing entry, so a lost key fails as a mismatch instead
    // of ending the test.
    EXPECT_EQ(all["HKCU\\Software\\Microsoft\\DevStudio\\6.0\\AddIns\\Quillmark.DSAddIn.1|"], "1");
    EXPECT_EQ(all["HKCR\\Quillmark.DSAddIn.1\\CLSID|"], "{D389A0B8-C30F-4207-AE09-76CD40EBBE58}");
    Result unregistered = Run("unregister");
    ASSERT_EQ(unregistered.code, 0) << unregistered.err;
    EXPECT_EQ(unregistered.out, "unregistered Quillmark.DSAddIn.1\n");
    EXPECT_EQ(Everything(), (std::map<std::string, std::string>{}));
}

TEST_F(ModuleVerbTest, RegisterThenUnregisterLeavesOtherEntriesByteForByte) {
    // Entries of another program are stored first, so the file already has content that must
    // survive both verbs.
    RegistryUseFile(File());
    RegSetText(HKEY_CURRENT_USER, "SOFTWARE\\Penwright\\Quilldesk Add-in\\search", "search1",
               "TODO: ");
    RegSetText(HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-000000000001}", nullptr,
               "other");
    RegistryUseFile("");
    std::string before = FileText();
    ASSERT_EQ(Run("register").code, 0);
    // Shows that register did change the file; otherwise the equality at the end would prove
    // nothing about unregister.
    EXPECT_NE(FileText(), before);
    ASSERT_EQ(Run("unregister").code, 0);
    EXPECT_EQ(FileText(), before);
}

TEST_F(ModuleVerbTest, AMissingOrForeignModuleIsAClearError) {
    struct Case {
        std::string module;
        std::string message;
    };
    // Copies of the real module: cut short (dlopen would end in a bus
    // error), and writable by anyone.
    const std::string real =
        (std::filesystem::path(QM_CLI_BINARY).parent_path() / "Quillmark.so").string();
    const std::string bytes = test::ReadBytes(real);
    // substr stops at the end of a shorter string, so the copy is cut only while the real module
    // is longer than 300000 bytes.
    const std::string truncated =
        dir_.Write("truncated/Quillmark.so", bytes.substr(0, 300000)).string();
    const std::string open = dir_.Write("open/Quillmark.so", bytes).string();
    // The bytes are those of the real module, so the mode alone is the reason for the refusal.
    std::filesystem::permissions(open, static_cast<std::filesystem::perms>(0666));
    // The messages tell the causes apart: no file, a folder in place of a file, text, a library
    // without the expected entry point, a cut copy and a writable one.
    const Case cases[] = {
        {dir_.Dir() + "none/Quillmark.so", "no add-in module at"},
        {dir_.Dir(), "no add-in module at"},
        {dir_.Write("junk.so", "not a module").string(), "cannot be loaded"},
        {QM_FOREIGN_MODULE, "not the module expected: it has no DllGetClassObject"},
        {truncated, "not a complete shared object"},
        {open, "is writable by others"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        ::setenv("QUILLMARK_MODULE", c.module.c_str(), 1);
        for (const char* verb : {"register", "unregister"}) {
            Result result = Run(verb);
            EXPECT_EQ(result.code, 1);
            EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
            EXPECT_EQ(result.out, "");
        }
    }
    // The refusals came before anything was stored: after both verbs on each bad module the
    // registry has no entry.
    EXPECT_EQ(Everything(), (std::map<std::string, std::string>{}));
}

TEST_F(ModuleVerbTest, HelpAndBadArguments) {
    std::ostringstream out;
    std::ostringstream err;
    // Called directly because Run would put --registry in front, and here --help should stand
    // alone.
    EXPECT_EQ(RunModuleVerb("register", {"--help"}, QM_CLI_BINARY, out, err), 0);
    EXPECT_NE(out.str().find("usage: quillmark register [--registry FILE]"), std::string::npos);
    // Wrong arguments end with 2, while a module that cannot be used ends with 1.
    EXPECT_EQ(Run("register", {"extra"}).code, 2);
    EXPECT_EQ(Run("unregister", {"--force"}).code, 2);
    // Checked before the variable is set: the module is expected beside the program, and after
    // that the variable's path wins and comes back as given.
    EXPECT_EQ(FindAddInModule(QM_CLI_BINARY),
              std::filesystem::path(QM_CLI_BINARY).parent_path() / "Quillmark.so");
    ::setenv("QUILLMARK_MODULE", "/opt/elsewhere/Quillmark.so", 1);
    EXPECT_EQ(FindAddInModule(QM_CLI_BINARY), "/opt/elsewhere/Quillmark.so");
}

TEST_F(ModuleVerbTest, AProgramFoundOnThePathNeverTakesAModuleFromTheCurrentFolder) {
    // This folder is bait, holding files with both expected names.
    test::TempDir dir;
    dir.Write("quillmark", "not the program");
    dir.Write("Quillmark.so", "not the module");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Dir());
    const std::string found = FindAddInModule("quillmark");
    const std::string typed = FindAddInModule("./quillmark");  // a path the user gave
    // Restored before the checks, so that a failing one does not leave the process in the temp
    // folder.
    std::filesystem::current_path(before);
    // /proc/self/exe is the running test program. A bare name has to resolve to its folder, while
    // "./quillmark" resolves to the folder it was typed in.
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    EXPECT_EQ(found, (self.parent_path() / "Quillmark.so").string());
    EXPECT_EQ(typed, std::filesystem::canonical(dir.Dir()) / "Quillmark.so");
}

}  // namespace
}  // namespace qm::cli
