/*
 * Checks the module from the outside, through its exported entry points: what registration writes
 * and removes, how it fails, which symbols are visible, and when the module may be unloaded. The
 * registration tests compare the fixture's private registry before and after a call. The others
 * load the module, fetch an export by name and call it through a function type written out here,
 * so those types have to agree with the exports.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "ModuleFixture.h"
#include "host/api/IDSAddIn.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/RegistryDump.h"
#include "platform/registry/RegistryText.h"

namespace qm::test {
namespace {

using namespace platform;

constexpr char kClsid[] = "{D389A0B8-C30F-4207-AE09-76CD40EBBE58}";
// The same GUID as the text above, which is needed in that form for registry paths. The two must
// be changed together.
constexpr CLSID kDSAddIn = MakeGuid("{D389A0B8-C30F-4207-AE09-76CD40EBBE58}");
constexpr CLSID kCommands = MakeGuid("{9B50110E-E6DE-46F0-92EF-93A2A1A87D10}");

using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);

class RegistrationTest : public ModuleFixture {};

TEST_F(RegistrationTest, WritesExactlyTheClassAndTypeLibraryEntries) {
    ASSERT_EQ(CallModule("DllRegisterServer"), S_OK);
    // Registration writes the module's resolved path, so links and relative parts have to be taken
    // out of the expected one too.
    std::string module = std::filesystem::canonical(QM_ADDIN_MODULE).string();
    // Keeps the closing slash: /a/b/Quillmark.so gives /a/b/.
    std::string folder = module.substr(0, module.rfind('/') + 1);
    const std::string cls = std::string("CLSID\\") + kClsid;
    const std::string lib = "TypeLib\\{9DA73A24-BD84-4E34-9303-5797D24D1134}";
    const std::string itf = "Interface\\{6645D14F-B9AE-4F92-9CCD-D7432D40D9CF}";
    // An entry is written as key path, a bar, then the value name. Nothing after the bar means the
    // default value.
    const std::map<std::string, std::string> expected = {
        {"Quillmark.DSAddIn.1|", "Quillmark Developer Studio Add-in"},
        {"Quillmark.DSAddIn.1\\CLSID|", kClsid},
        {"QUILLMARK Developer Studio Add-in|", "Quillmark Developer Studio Add-in"},
        {"QUILLMARK Developer Studio Add-in\\CLSID|", kClsid},
        {"CLSID|", "(key)"},
        {cls + "|", "Quillmark Developer Studio Add-in"},
        {cls + "\\ProgID|", "Quillmark.DSAddIn.1"},
        {cls + "\\VersionIndependentProgID|", "QUILLMARK Developer Studio Add-in"},
        {cls + "\\InprocServer32|", module},
        {cls + "\\InprocServer32|ThreadingModel", "both"},
        {cls + "\\Description|",
         "Adds commands to Developer Studio which perform useful functions"},
        {"TypeLib|", "(key)"},
        {lib + "|", "(key)"},
        {lib + "\\1.0|", "QUILLMARK Developer Studio Add-in"},
        {lib + "\\1.0\\409|", "(key)"},
        {lib + "\\1.0\\409\\win32|", module},
        {lib + "\\1.0\\FLAGS|", "0"},
        {lib + "\\1.0\\HELPDIR|", folder},
        {"Interface|", "(key)"},
        {itf + "|", "ICommands"},
        {itf + "\\ProxyStubClsid32|", "{00020424-0000-0000-C000-000000000046}"},
        {itf + "\\TypeLib|", "{9DA73A24-BD84-4E34-9303-5797D24D1134}"},
        {itf + "\\TypeLib|Version", "1.0"},
    };
    // A key with a default value is listed by its value; the rest by "(key)".
    auto dump = DumpRegistry(HKEY_CLASSES_ROOT);
    for (const auto& [key, value] : expected) {
        // Looking up an absent key inserts an empty value, so a missing entry fails here, and the
        // size check below then exposes entries that were not expected.
        EXPECT_EQ(dump[key], value) << key;
    }
    EXPECT_EQ(dump.size(), expected.size());
    // Registering does not enable the add-in: the IDE's list under HKEY_CURRENT_USER is a separate
    // step, which RegisterAndEnable adds.
    EXPECT_TRUE(DumpRegistry(HKEY_CURRENT_USER).empty());
}

TEST_F(RegistrationTest, UnregistrationRemovesTheThreeTreesAndLeavesTheTypeLibrary) {
    ASSERT_EQ(CallModule("DllRegisterServer"), S_OK);
    ASSERT_EQ(CallModule("DllUnregisterServer"), S_OK);
    auto dump = DumpRegistry(HKEY_CLASSES_ROOT);
    EXPECT_EQ(dump.count("Quillmark.DSAddIn.1|"), 0u);
    EXPECT_EQ(dump.count("QUILLMARK Developer Studio Add-in|"), 0u);
    EXPECT_EQ(dump.count(std::string("CLSID\\") + kClsid + "|"), 0u);
    // The type library is left registered on purpose of the contract tested here: only the two
    // ProgID trees and the class tree go.
    EXPECT_EQ(dump.count("TypeLib\\{9DA73A24-BD84-4E34-9303-5797D24D1134}\\1.0\\FLAGS|"), 1u);
    EXPECT_EQ(CallModule("DllUnregisterServer"), S_OK);  // nothing left to remove
}

TEST_F(RegistrationTest, ARegistryThatCannotBeWrittenIsAnErrorFromItsWin32Code) {
    // Any value will do: the write makes the registry file exist, so that chmod has a file to act
    // on.
    RegSetText(HKEY_CURRENT_USER, "Software\\Other", nullptr, "x");
    ASSERT_EQ(::chmod(File().c_str(), 0444), 0);
    // ERROR_ACCESS_DENIED is 5, so the expected result is 0x80070005.
    EXPECT_EQ(CallModule("DllRegisterServer"), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "Quillmark.DSAddIn.1"));
    // Writable again, so the same call now succeeds and there is something to unregister.
    ASSERT_EQ(::chmod(File().c_str(), 0600), 0);
    ASSERT_EQ(CallModule("DllRegisterServer"), S_OK);
    // Unregistering what cannot be removed is a failure, not a success.
    ASSERT_EQ(::chmod(File().c_str(), 0444), 0);
    EXPECT_EQ(CallModule("DllUnregisterServer"), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    ASSERT_EQ(::chmod(File().c_str(), 0600), 0);
    // The failed removal left the entries in place.
    EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, "Quillmark.DSAddIn.1"));
}

TEST_F(RegistrationTest, WithoutItsTypeLibraryTheModuleUsesTheTlbBesideIt) {
    // The shell's exit status tells whether the tool is installed. Without it the test is skipped,
    // not failed.
    if (std::system("command -v objcopy > /dev/null") != 0) {
        GTEST_SKIP() << "objcopy (binutils) is needed to strip the type library";
    }
    std::string stripped = dir_.Dir() + "Quillmark.so";
    // Writes a copy of the module without the section that holds its type library. The quotes keep
    // paths with spaces in one piece.
    std::string command = std::string("objcopy --remove-section .qm_typelib '") + QM_ADDIN_MODULE +
                          "' '" + stripped + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string description = std::string("CLSID\\") + kClsid + "\\Description";
    {
        Library module(LoadLibrary(stripped));
        ASSERT_TRUE(module) << DynLibLastError();
        auto registerServer = module.Function<HRESULT (*)()>("DllRegisterServer");
        // Registration runs in steps and does not roll back: the ProgID and class entries come
        // first, then the type library, then Description.
        EXPECT_EQ(registerServer(), TYPE_E_CANTLOADLIBRARY);
        // The class entries written before the failure stay; Description never came.
        EXPECT_EQ(RegGetText(HKEY_CLASSES_ROOT, "Quillmark.DSAddIn.1\\CLSID", nullptr), kClsid);
        EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, description));

        std::filesystem::copy_file(QM_TYPELIB_TEXT, dir_.Path() / "Quillmark.tlb");
        // The same loaded module succeeds on a second call, so the file beside it is looked for at
        // each call and not once at load.
        EXPECT_EQ(registerServer(), S_OK);
    }
    EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, description));
    // The registered path is the module's own, even though the type library came from the .tlb
    // file.
    EXPECT_EQ(
        RegGetText(HKEY_CLASSES_ROOT,
                   "TypeLib\\{9DA73A24-BD84-4E34-9303-5797D24D1134}\\1.0\\409\\win32", nullptr),
        stripped);
}

TEST_F(RegistrationTest, NothingButTheEntryPointsIsVisible) {
    Library module(LoadLibrary(QM_ADDIN_MODULE));
    ASSERT_TRUE(module);
    // Shows that the lookup itself works, so a null below means a hidden symbol.
    EXPECT_NE(module.Function<void*>("DllRegisterServer"), nullptr);
    // Three mangled C++ names and one data symbol. A renamed symbol would give null as well, so
    // these strings have to follow any change of name or signature.
    for (const char* internal :
         {"_ZN2qm5addin12CommandTableEv", "_ZN2qm5addin10ModuleFileB5cxx11Ev",
          "_ZN2qm8platform13SysFreeStringEPDs", "kTypeLibText"}) {
        EXPECT_EQ(module.Function<void*>(internal), nullptr) << internal;
    }
}

TEST_F(RegistrationTest, OneFactoryForTheAddInAndNoneForOtherClasses) {
    Library module(LoadLibrary(QM_ADDIN_MODULE));
    auto getClassObject = module.Function<GetClassObject>("DllGetClassObject");
    ASSERT_NE(getClassObject, nullptr);
    ComPtr<IClassFactory> first;
    ComPtr<IClassFactory> second;
    ASSERT_EQ(getClassObject(kDSAddIn, IClassFactory::kIid, first.PutVoid()), S_OK);
    ASSERT_EQ(getClassObject(kDSAddIn, IUnknown::kIid, second.PutVoid()), S_OK);
    // COM identity: asked for IUnknown, one object gives one pointer, so equality means that both
    // requests reached the same factory.
    EXPECT_EQ(first.As<IUnknown>().Get(), second.Get());
    ComPtr<IUnknown> none;
    // A well-formed class id that the module does not serve is refused, and the out pointer stays
    // null.
    EXPECT_EQ(getClassObject(kCommands, IClassFactory::kIid, none.PutVoid()),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_FALSE(none);
    EXPECT_EQ(getClassObject(kDSAddIn, IClassFactory::kIid, nullptr), E_POINTER);
}

// Follows the module's answer through the life of an add-in: S_OK while nothing is held outside,
// S_FALSE as long as an add-in object, its command dispatch or a server lock remains.
TEST_F(RegistrationTest, CannotUnloadWhileTheIdeHoldsTheAddInOrItsCommands) {
    Library module(LoadLibrary(QM_ADDIN_MODULE));
    auto canUnloadNow = module.Function<HRESULT (*)()>("DllCanUnloadNow");
    auto getClassObject = module.Function<GetClassObject>("DllGetClassObject");
    ASSERT_NE(canUnloadNow, nullptr);
    EXPECT_EQ(canUnloadNow(), S_OK);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(getClassObject(kDSAddIn, IClassFactory::kIid, factory.PutVoid()), S_OK);
    EXPECT_EQ(canUnloadNow(), S_OK);  // the kept factory does not count
    ComPtr<host::IDSAddIn> addIn;
    ASSERT_EQ(factory->CreateInstance(nullptr, host::IDSAddIn::kIid, addIn.PutVoid()), S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    VARIANT_BOOL connected = VARIANT_FALSE;
    // The third argument, 1, is the cookie under which the IDE files the commands; RemoveAddIn(1)
    // below refers to it.
    ASSERT_EQ(addIn->OnConnection(static_cast<host::IApplication*>(ide_.Get()), VARIANT_TRUE, 1,
                                  &connected),
              S_OK);
    ASSERT_EQ(connected, VARIANT_TRUE);
    addIn->OnDisconnection(VARIANT_TRUE);
    addIn.Reset();
    EXPECT_EQ(canUnloadNow(), S_FALSE);  // the IDE still holds the command dispatch
    // Drops the IDE's record with its reference to the dispatch, the last object still alive.
    ide_->Commands().RemoveAddIn(1);
    EXPECT_EQ(canUnloadNow(), S_OK);
    // A lock holds the module without any object, and each lock needs its matching unlock.
    factory->LockServer(true);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    factory->LockServer(false);
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(RegistrationTest, WithoutAddInCommEveryExportAnswersZero) {
    Library module(LoadLibrary(QM_ADDIN_MODULE));
    // Looks the name up without calling it, so the exports are known to exist before they are used
    // with their real types.
    auto call = [&](const char* name) { return module.Function<void*>(name) != nullptr; };
    for (const char* name :
         {"AICRegisterAddIn", "AICUnregisterAddIn", "AICGetAddInCount", "AICGetAddInList",
          "AICGetAddIn", "AICGetAddInName", "AICGetAddInVersion", "AICSendCommand",
          "AICGetDllVersion", "AICGetAddInVersionString", "AICSetAddInVersionString"}) {
        EXPECT_TRUE(call(name)) << name;
    }
    char text[16] = "x";
    long handles[4] = {};
    int a = 0;
    // No add-in has connected, so AddInComm was not loaded and each export has to answer zero by
    // itself.
    EXPECT_EQ(module.Function<long (*)(const char*, int, int, int, int (*)(const char*))>(
                  "AICRegisterAddIn")("Other", 1, 0, 0, nullptr),
              0);
    EXPECT_EQ(module.Function<int (*)(long)>("AICUnregisterAddIn")(1), 0);
    EXPECT_EQ(module.Function<int (*)()>("AICGetAddInCount")(), 0);
    EXPECT_EQ(module.Function<int (*)(long*, int)>("AICGetAddInList")(handles, 4), 0);
    // Zero is the answer for "not registered". The fixture's AddInCommHandle gives the same zero,
    // and -1 if the export is absent.
    EXPECT_EQ(module.Function<long (*)(const char*)>("AICGetAddIn")("Quillmark Add-In"), 0);
    EXPECT_EQ(module.Function<int (*)(long, char*, int)>("AICGetAddInName")(1, text, 16), 0);
    // One variable serves for the three out arguments, as just the returned zero is checked.
    EXPECT_EQ(module.Function<int (*)(long, int*, int*, int*)>("AICGetAddInVersion")(1, &a, &a, &a),
              0);
    EXPECT_EQ(module.Function<int (*)(long, const char*)>("AICSendCommand")(1, "42"), 0);
    EXPECT_EQ(module.Function<int (*)()>("AICGetDllVersion")(), 0);
    EXPECT_EQ(module.Function<int (*)(long, char*, int)>("AICGetAddInVersionString")(1, text, 16),
              0);
    EXPECT_EQ(module.Function<int (*)(long, const char*)>("AICSetAddInVersionString")(1, "v"), 0);
}

}  // namespace
}  // namespace qm::test
