#include <gtest/gtest.h>

#include <filesystem>

#include "ModuleFixture.h"
#include "host/api/IApplicationEvents.h"
#include "host/standin/addins/StandinIde.h"
#include "host/standin/debugger/ScriptedDebugger.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/RegistryText.h"

namespace qm::test {
namespace {

using namespace platform;
using host::standin::AddInLoader;

const std::vector<std::u16string> kTable = {u"QuillmarkCommandMethod", u"ReparseWorkspace",
                                            u"OptionsForParsing",      u"TabifyAllInProject",
                                            u"UnTabifyAllInProject",   u"STLDebugerView"};
// Their toolbar buttons' texts, in the same order.
const std::vector<std::u16string> kButtons = {
    u"View", u"Reparse", u"Options", u"Tabify all", u"Untabify all", u"STL Debug help view"};

class ConnectionTest : public ModuleFixture {};

TEST_F(ConnectionTest, FirstLoadAddsSixCommandsAndButtonsLaterLoadsOnlyTheCommands) {
    RegisterAndEnable();
    InstallAddInComm();
    {
        AddInLoader loader(*ide_);
        EXPECT_TRUE(loader.LoadEnabled().empty());
        ASSERT_EQ(loader.AddIns().size(), 1u);
        const auto& addIn = loader.AddIns()[0];
        EXPECT_TRUE(addIn.firstTime);
        EXPECT_TRUE(addIn.connected);
        EXPECT_EQ(CommandNames(addIn.cookie), kTable);
        EXPECT_EQ(ButtonNames(addIn.cookie), kTable);
        for (std::size_t i = 0; i < kTable.size(); ++i) {
            const auto* command = ide_->Commands().Find(kTable[i]);
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->bitmapIndex, static_cast<int>(i));
            EXPECT_EQ(command->method, kTable[i]);
            EXPECT_EQ(command->buttonText, kButtons[i]);
            EXPECT_EQ(command->statusText, command->tooltip);
        }
        EXPECT_EQ(ide_->Commands().Find(u"QuillmarkCommandMethod")->buttonText, u"View");
        EXPECT_EQ(ide_->Commands().Find(u"QuillmarkCommandMethod")->statusText,
                  u"Show found keywords after Workspace parsing");
        EXPECT_EQ(ide_->Commands().Find(u"TabifyAllInProject")->statusText,
                  u"Change Spaces to Tab in all files of workspase or project");
        EXPECT_EQ(ide_->Commands().Find(u"STLDebugerView")->statusText,
                  u"Show dialog which know how to display values of popular STL contaners");
        const auto* info = ide_->Commands().Info(addIn.cookie);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->bitmapMedium, 118);
        EXPECT_EQ(info->bitmapLarge, 117);
        EXPECT_TRUE(info->commands);
        EXPECT_NE(AddInCommHandle(), 0);
        // The IDE reaches each command by its method name through the dispatch;
        // without a modal hook the View popup chooses nothing (S_FALSE).
        for (const auto& name : kTable) {
            EXPECT_EQ(ide_->ExecuteCommand(name),
                      name == u"QuillmarkCommandMethod" ? S_FALSE : S_OK);
        }
        EXPECT_EQ(ide_->ExecuteCommand(u"NoSuchCommand"), DISP_E_UNKNOWNNAME);
    }
    EXPECT_TRUE(ide_->Commands().Commands().empty());
    EXPECT_EQ(AddInCommHandle(), 0);
    AddInLoader again(*ide_);
    again.LoadEnabled();
    ASSERT_EQ(again.AddIns().size(), 1u);
    EXPECT_FALSE(again.AddIns()[0].firstTime);
    EXPECT_EQ(CommandNames(again.AddIns()[0].cookie), kTable);
    EXPECT_TRUE(ide_->Commands().Buttons().empty());
}

TEST_F(ConnectionTest, TheCommandDispatchAnswersByTheTypeLibrarysNamesAndDispids) {
    RegisterAndEnable();
    AddInLoader loader(*ide_);
    loader.LoadEnabled();
    ASSERT_EQ(loader.AddIns().size(), 1u);
    ComPtr<IDispatch> commands = ide_->Commands().Info(loader.AddIns()[0].cookie)->commands;
    ASSERT_TRUE(commands);
    constexpr IID kICommands = MakeGuid("{6645D14F-B9AE-4F92-9CCD-D7432D40D9CF}");
    ComPtr<IUnknown> dual;
    EXPECT_EQ(commands->QueryInterface(kICommands, dual.PutVoid()), S_OK);
    for (std::size_t i = 0; i < kTable.size(); ++i) {
        SCOPED_TRACE(i);
        const char16_t* names[] = {kTable[i].c_str()};
        DISPID id = 0;
        ASSERT_EQ(commands->GetIDsOfNames(names, 1, &id), S_OK);
        EXPECT_EQ(id, static_cast<DISPID>(i + 1));
        // Headless, each command runs with its popup or dialog unanswered:
        // View then starts nothing (S_FALSE), the others end at once.
        DISPPARAMS none;
        EXPECT_TRUE(SUCCEEDED(commands->Invoke(id, DISPATCH_METHOD, &none, nullptr)));
    }
    const char16_t* lower[] = {u"reparseworkspace"};
    DISPID id = 0;
    EXPECT_EQ(commands->GetIDsOfNames(lower, 1, &id), S_OK);
    EXPECT_EQ(id, 2);
    const char16_t* unknown[] = {u"FormatDisk"};
    EXPECT_EQ(commands->GetIDsOfNames(unknown, 1, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    Variant argument(1);
    DISPPARAMS one{&argument, 1};
    EXPECT_EQ(commands->Invoke(2, DISPATCH_METHOD, &one, nullptr), DISP_E_BADPARAMCOUNT);
    DISPPARAMS none;
    EXPECT_EQ(commands->Invoke(7, DISPATCH_METHOD, &none, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(commands->Invoke(1, DISPATCH_PROPERTYGET, &none, nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST_F(ConnectionTest, ATakenThirdNameStopsAtTwoAndAddInCommStillRegisters) {
    RegisterAndEnable();
    InstallAddInComm();
    ASSERT_TRUE(
        ide_->Commands().AddCommand(u"OptionsForParsing\nOptions\nother\nother", u"Other", 0, 99));
    AddInLoader loader(*ide_);
    loader.LoadEnabled();
    ASSERT_EQ(loader.AddIns().size(), 1u);
    const auto& addIn = loader.AddIns()[0];
    EXPECT_FALSE(addIn.connected);
    std::vector<std::u16string> two(kTable.begin(), kTable.begin() + 2);
    EXPECT_EQ(CommandNames(addIn.cookie), two);
    EXPECT_EQ(ButtonNames(addIn.cookie), two);
    EXPECT_NE(AddInCommHandle(), 0);
    loader.UnloadAll();
    EXPECT_EQ(AddInCommHandle(), 0);
    EXPECT_NE(ide_->Commands().Find(u"OptionsForParsing"), nullptr);  // the other add-in's
}

TEST_F(ConnectionTest, WithoutADebuggerOnlyTheApplicationSinkIsAdvised) {
    RegisterAndEnable();
    {
        AddInLoader loader(*ide_);
        loader.LoadEnabled();
        EXPECT_EQ(ide_->Events().SinkCount(), 1u);
        loader.UnloadAll();
        EXPECT_EQ(ide_->Events().SinkCount(), 0u);
    }
    ide_->SetDebugger(std::make_shared<host::standin::ScriptedDebugger>());
    AddInLoader loader(*ide_);
    loader.LoadEnabled();
    EXPECT_EQ(ide_->Events().SinkCount(), 1u);
    EXPECT_EQ(ide_->DebuggerObjectOrNull()->Events().SinkCount(), 1u);
    // Events reach the add-in's sinks while it is connected.
    ide_->DebuggerObjectOrNull()->FireBreakpointHit();
    auto source = dir_.Write("app/main.cpp", "int main() {}\n");
    Status opened = ide_->OpenWorkspace(dir_.Write("app/app.dsp", "SOURCE=.\\main.cpp\n").string());
    ASSERT_TRUE(opened) << opened.Message();
    auto document = ide_->DocumentList().OpenFile(source.string());
    ASSERT_TRUE(document);
    EXPECT_TRUE(ide_->DocumentList().Save(document));
    ide_->DocumentList().CloseAll();
    ide_->CloseWorkspace();
    loader.UnloadAll();
    EXPECT_EQ(ide_->Events().SinkCount(), 0u);
    EXPECT_EQ(ide_->DebuggerObjectOrNull()->Events().SinkCount(), 0u);
}

TEST_F(ConnectionTest, AddInCommIsFoundAsDllInTheIdesAddInFolder) {
    RegisterAndEnable();
    // The stand-in is the process's MSDEV.EXE, product version 6.00.8168.
    ASSERT_NE(GetModuleHandle("MSDEV.EXE"), nullptr);
    auto addIns = dir_.Path() / "DevStudio" / "AddIns";
    std::filesystem::create_directories(addIns);
    std::filesystem::copy_file(QM_AIC_DLL, addIns / "AIC.dll");
    RegSetText(HKEY_CURRENT_USER, "Software\\Microsoft\\DevStudio\\6.0\\Directories",
               "Install Dirs", (dir_.Path() / "DevStudio" / "SharedIDE").string());
    AddInLoader loader(*ide_);
    loader.LoadEnabled();
    EXPECT_NE(AddInCommHandle(), 0);
    HMODULE aic = GetModuleHandle("AIC.dll");
    ASSERT_NE(aic, nullptr);
    EXPECT_EQ(std::filesystem::path(GetModuleFileName(aic)), addIns / "AIC.dll");
}

// Anything but the IDE's application: the add-in refuses quietly.
class NotAnApplication : public ComObject<IDispatch> {
public:
    HRESULT GetIDsOfNames(const char16_t* const*, std::uint32_t, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT Invoke(DISPID, WORD, DISPPARAMS*, VARIANT*) override { return E_NOTIMPL; }
};

TEST_F(ConnectionTest, AnObjectThatIsNotTheApplicationIsRefused) {
    InstallAddInComm();
    Library module(LoadLibrary(QM_ADDIN_MODULE));
    auto getClassObject =
        module.Function<HRESULT (*)(REFCLSID, REFIID, void**)>("DllGetClassObject");
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(getClassObject(MakeGuid("{D389A0B8-C30F-4207-AE09-76CD40EBBE58}"),
                             IClassFactory::kIid, factory.PutVoid()),
              S_OK);
    ComPtr<host::IDSAddIn> addIn;
    ASSERT_EQ(factory->CreateInstance(nullptr, host::IDSAddIn::kIid, addIn.PutVoid()), S_OK);
    auto other = ComObject<IDispatch>::Make<NotAnApplication>();
    VARIANT_BOOL connected = VARIANT_TRUE;
    EXPECT_EQ(addIn->OnConnection(other.Get(), VARIANT_TRUE, 1, &connected), S_OK);
    EXPECT_EQ(connected, VARIANT_FALSE);
    EXPECT_EQ(AddInCommHandle(), 0);
    EXPECT_EQ(addIn->OnDisconnection(VARIANT_TRUE), S_OK);
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

TEST_F(ConnectionTest, TheStandinIdeLoadsEnabledAddInsAtStartAndUnloadsThemAtTheEnd) {
    RegisterAndEnable();
    {
        host::standin::StandinIde ide;
        EXPECT_TRUE(ide.Start().empty());
        ASSERT_EQ(ide.AddIns().AddIns().size(), 1u);
        EXPECT_TRUE(ide.AddIns().AddIns()[0].connected);
        EXPECT_EQ(ide.App().Commands().Commands().size(), 6u);
        EXPECT_EQ(ide.App().ExecuteCommand(u"STLDebugerView"), S_OK);
        EXPECT_NE(platform::GetModuleHandle("Quillmark.so"), nullptr);
    }
    EXPECT_EQ(platform::GetModuleHandle("Quillmark.so"), nullptr);
}

TEST_F(ConnectionTest, AnAddInWhoseClassOrModuleIsMissingIsReportedAndSkipped) {
    RegisterAndEnable();
    platform::RegSetText(platform::HKEY_CURRENT_USER,
                         std::string(host::standin::kIdeAddInsKey) + "\\Ghost.DSAddIn.1", nullptr,
                         "1");
    platform::RegSetText(platform::HKEY_CURRENT_USER,
                         std::string(host::standin::kIdeAddInsKey) + "\\Off.DSAddIn.1", nullptr,
                         "0");
    // A class whose server is not a COM module at all.
    const std::string foreign = "{00000000-0000-0000-0000-0000000000F0}";
    platform::RegSetText(platform::HKEY_CLASSES_ROOT, "Foreign.DSAddIn.1\\CLSID", nullptr, foreign);
    platform::RegSetText(platform::HKEY_CLASSES_ROOT, "CLSID\\" + foreign + "\\InprocServer32",
                         nullptr, QM_AIC_MOD);
    platform::RegSetText(platform::HKEY_CURRENT_USER,
                         std::string(host::standin::kIdeAddInsKey) + "\\Foreign.DSAddIn.1", nullptr,
                         "1");
    host::standin::StandinIde ide;
    auto failures = ide.Start();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("Foreign.DSAddIn.1: "), std::string::npos);
    EXPECT_NE(failures[0].find("no DllGetClassObject"), std::string::npos);
    EXPECT_NE(failures[1].find("Ghost.DSAddIn.1: no class registered"), std::string::npos);
    ASSERT_EQ(ide.AddIns().AddIns().size(), 1u);
    EXPECT_EQ(ide.AddIns().AddIns()[0].progId, kProgId);
}

}  // namespace
}  // namespace qm::test
