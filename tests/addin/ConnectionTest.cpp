#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ModuleFixture.h"
#include "host/api/IApplicationEvents.h"
#include "host/api/ViewEndedMessage.h"
#include "host/standin/addins/StandinIde.h"
#include "host/standin/debugger/ScriptedDebugger.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/RegistryText.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ModalHook.h"
#include "stlview/dialog/CStlDbgDlg.h"
#include "support/FileBytes.h"

namespace qm::test {
namespace {

using namespace platform;
using host::standin::AddInLoader;

// The position counts as well as the name: entry i is expected to have bitmap index i and dispid i
// + 1, so ReparseWorkspace at 1 has dispid 2. The spellings are compared exactly.
const std::vector<std::u16string> kTable = {u"QuillmarkCommandMethod", u"ReparseWorkspace",
                                            u"OptionsForParsing",      u"TabifyAllInProject",
                                            u"UnTabifyAllInProject",   u"STLDebugerView"};
// Their toolbar buttons' texts, in the same order.
const std::vector<std::u16string> kButtons = {
    u"View", u"Reparse", u"Options", u"Tabify all", u"Untabify all", u"STL Debug help view"};

class ConnectionTest : public ModuleFixture {
protected:
    // A workspace of one project whose main.cpp holds `content`, opened.
    std::string OpenWorkspaceWith(const std::string& content) {
        // The project names its source relative to its own folder, so both files go under app. The
        // returned path is what the findings begin with.
        const std::string source = dir_.Write("app/main.cpp", content).string();
        Status opened =
            ide_->OpenWorkspace(dir_.Write("app/app.dsp", "SOURCE=.\\main.cpp\n").string());
        EXPECT_TRUE(opened) << opened.Message();
        return source;
    }
    // Answers View's popup with "Show &All..." and leaves every other modal
    // request unanswered; each is noted in modals_ ("popup", "sheet",
    // "dialog <template id>").
    ModalHook AnsweringHook() {
        return [this](ModalRequest& request) {
            switch (request.kind) {
                case ModalKind::PopupMenu:
                    modals_.push_back("popup");
                    // The id is looked up by the item's text, so the numbering of the menu does
                    // not matter. Without a matching item the answer stays as it came.
                    for (const auto& item : request.menu->Items()) {
                        if (item.text == "Show &All...") {
                            request.answer = static_cast<int>(item.id);
                        }
                    }
                    break;
                case ModalKind::PropertySheet:
                    modals_.push_back("sheet");
                    break;
                case ModalKind::Dialog:
                    modals_.push_back("dialog " + std::to_string(request.dialog->TemplateId()));
                    break;
                default:
                    modals_.push_back(ModalKindName(request.kind));
                    break;
            }
        };
    }
    // Dispatches until the IDE's main window is told that the listing has
    // ended; the macro pane's findings then (the lines naming a file).
    std::vector<std::string> ListingWhenEnded() {
        // The end of the listing arrives as a message on this thread, so the queue has to be
        // pumped here. A Get that returns false ends the loop with ended unset, which the check
        // after it reports.
        auto queue = MessageQueue::ForCurrentThread();
        Message message;
        bool ended = false;
        while (!ended && queue->Get(message, 60000)) {
            ended = message.message == host::kViewEndedMessage &&
                    message.window == ide_->Frame().main->Handle();
            if (!ended) {
                DispatchMessage(message);
            }
        }
        EXPECT_TRUE(ended) << "the View never ended";
        std::vector<std::string> lines;
        // Findings begin with a path under the temp folder; other lines of the pane are passed
        // over. A second View is expected to give just its own findings, so the pane must not keep
        // those of an earlier one.
        for (const std::string& line : ide_->Panes().Lines(host::standin::OutputPanes::kMacro)) {
            if (line.starts_with(dir_.Dir())) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // The View button clicked with "Show &All..." chosen.
    std::vector<std::string> ViewAll() {
        // Needs a hook from AnsweringHook in place: with no entry chosen the command returns
        // S_FALSE instead of S_OK.
        EXPECT_EQ(ide_->ExecuteCommand(u"QuillmarkCommandMethod"), S_OK);
        return ListingWhenEnded();
    }
    // The line number is fixed at 1, so the note has to stand on the first line of the source. The
    // callers' text ends in a blank: a source note of "old" is listed as "old ".
    static std::string Finding(const std::string& path, const std::string& text) {
        return path + "(1): // NOTE:  : " + text;
    }
    std::vector<std::string> modals_;
};

TEST_F(ConnectionTest, FirstLoadAddsSixCommandsAndButtonsLaterLoadsOnlyTheCommands) {
    RegisterAndEnable();
    InstallAddInComm();
    {
        // The block ends the loader's life before the checks that the commands and the AddInComm
        // handle are gone.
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
    // The first load has been remembered, so this one comes with firstTime false: the commands are
    // added again, the buttons are not.
    AddInLoader again(*ide_);
    again.LoadEnabled();
    ASSERT_EQ(again.AddIns().size(), 1u);
    EXPECT_FALSE(again.AddIns()[0].firstTime);
    EXPECT_EQ(CommandNames(again.AddIns()[0].cookie), kTable);
    EXPECT_TRUE(ide_->Commands().Buttons().empty());
}

TEST_F(ConnectionTest, TheCommandDispatchAnswersByTheTypeLibrarysNamesAndDispids) {
    RegisterAndEnable();
    ide_->SetDebugger(std::make_shared<host::standin::ScriptedDebugger>());
    // The four leading blanks give Tabify something to change: they become one tab, and Untabify
    // turns it back into four blanks.
    const std::string source = OpenWorkspaceWith("    // NOTE: one\n");
    AddInLoader loader(*ide_);
    loader.LoadEnabled();
    ASSERT_EQ(loader.AddIns().size(), 1u);
    ComPtr<IDispatch> commands = ide_->Commands().Info(loader.AddIns()[0].cookie)->commands;
    ASSERT_TRUE(commands);
    constexpr IID kICommands = MakeGuid("{6645D14F-B9AE-4F92-9CCD-D7432D40D9CF}");
    ComPtr<IUnknown> dual;
    EXPECT_EQ(commands->QueryInterface(kICommands, dual.PutVoid()), S_OK);
    // What each command shows, and what it leaves behind: no two commands
    // look alike, so a dispid that reached another command's method fails.
    struct Effect {
        std::vector<std::string> modals;
        std::function<void()> check;
    };
    const std::string listedOne = Finding(source, "one ");
    const std::string listedTwo = Finding(source, "two ");
    // Entries follow kTable's order, and later ones build on earlier ones: the first check
    // rewrites the file to "two", Reparse makes the next View see it, and Tabify and Untabify then
    // work on that text. Moving an entry can break those after it.
    const Effect effects[] = {
        // View: the popup, then the listing.
        {{"popup"},
         [&] {
             // The loop's Invoke has already clicked View, so this waits for that listing; ViewAll
             // would start another.
             EXPECT_EQ(ListingWhenEnded(), std::vector<std::string>{listedOne});
             // Changed behind the database's back: only a new parse reads it.
             test::WriteBytes(source, "    // NOTE: two\n");
             EXPECT_EQ(ViewAll(), std::vector<std::string>{listedOne});
         }},
        // Reparse: the database goes, the next View parses anew.
        {{}, [&] { EXPECT_EQ(ViewAll(), std::vector<std::string>{listedTwo}); }},
        // Options: the sheet.
        {{"sheet"}, [] {}},
        // Tabify and Untabify: the workspace's files converted.
        {{}, [&] { EXPECT_EQ(test::ReadBytes(source), "\t// NOTE: two\n"); }},
        {{}, [&] { EXPECT_EQ(test::ReadBytes(source), "    // NOTE: two\n"); }},
        // The container viewer.
        {{"dialog " + std::to_string(stlview::CStlDbgDlg::kTemplateId)}, [] {}},
    };
    ASSERT_EQ(std::size(effects), kTable.size());
    ScopedModalHook hook(AnsweringHook());
    for (std::size_t i = 0; i < kTable.size(); ++i) {
        SCOPED_TRACE(i);
        const char16_t* names[] = {kTable[i].c_str()};
        DISPID id = 0;
        ASSERT_EQ(commands->GetIDsOfNames(names, 1, &id), S_OK);
        EXPECT_EQ(id, static_cast<DISPID>(i + 1));
        // Popups from the previous entry's check must not count for this command. For the same
        // reason the comparison below comes before check, which may call ViewAll and add a popup
        // of its own.
        modals_.clear();
        DISPPARAMS none;
        EXPECT_EQ(commands->Invoke(id, DISPATCH_METHOD, &none, nullptr), S_OK);
        ASSERT_EQ(modals_, effects[i].modals);
        effects[i].check();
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
    // The six commands have dispids 1 to 6, so 7 is the first one past the end. The next call uses
    // a dispid that exists, but asks for a property where there is a method.
    EXPECT_EQ(commands->Invoke(7, DISPATCH_METHOD, &none, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(commands->Invoke(1, DISPATCH_PROPERTYGET, &none, nullptr), DISP_E_MEMBERNOTFOUND);
    ide_->DocumentList().CloseAll();
    ide_->CloseWorkspace();
}

TEST_F(ConnectionTest, ATakenThirdNameStopsAtTwoAndAddInCommStillRegisters) {
    RegisterAndEnable();
    InstallAddInComm();
    // OptionsForParsing is third in kTable, so with the name taken the add-in gets two commands in
    // and fails on the next.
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
    // The connection was reported as failed, yet the registration with AddInComm was made, so
    // unloading still has to undo it.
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
    // The debugger is set before the second load, so that connecting finds it and advises a second
    // sink, this one on the debugger.
    ide_->SetDebugger(std::make_shared<host::standin::ScriptedDebugger>());
    AddInLoader loader(*ide_);
    loader.LoadEnabled();
    EXPECT_EQ(ide_->Events().SinkCount(), 1u);
    EXPECT_EQ(ide_->DebuggerObjectOrNull()->Events().SinkCount(), 1u);
    // Events reach the add-in's sinks while it is connected.
    ScopedModalHook hook(AnsweringHook());
    const std::string source = OpenWorkspaceWith("// NOTE: old\n");
    EXPECT_EQ(ViewAll(), std::vector<std::string>{Finding(source, "old ")});
    test::WriteBytes(source, "// NOTE: new\n");
    // A breakpoint is answered and leaves the database as it was: the file
    // changed on disk is not read again.
    std::vector<HRESULT> answers;
    // Fired by hand first, to collect the HRESULT the sink returns; FireBreakpointHit then sends
    // the event through the debugger object itself.
    ide_->DebuggerObjectOrNull()->Events().Fire<host::IDebuggerEvents>(
        [&](host::IDebuggerEvents* sink) { answers.push_back(sink->BreakpointHit(nullptr)); });
    EXPECT_EQ(answers, std::vector<HRESULT>{S_OK});
    ide_->DebuggerObjectOrNull()->FireBreakpointHit();
    EXPECT_EQ(ViewAll(), std::vector<std::string>{Finding(source, "old ")});
    // A save reads the file of the active project again.
    auto document = ide_->DocumentList().OpenFile(source);
    ASSERT_TRUE(document);
    // The document was opened after the rewrite, so saving it leaves the new text on disk; the
    // save event is what makes the add-in read the file.
    EXPECT_TRUE(ide_->DocumentList().Save(document));
    EXPECT_EQ(ViewAll(), std::vector<std::string>{Finding(source, "new ")});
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
    // This is the one copy of AddInComm the test itself provides. Install Dirs below names
    // DevStudio/SharedIDE, which the test does not create: its parent plus AddIns gives this
    // folder.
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
    // The add-in is created by hand here, which lets the test choose the object given to
    // OnConnection. The module is declared before the COM pointers so that it is destroyed after
    // them; their Release calls run code inside it.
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
    // Starts as true, so that false afterwards proves the add-in wrote it. The refusal is told
    // through this value, while OnConnection itself returns S_OK.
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
        // This IDE is separate from the fixture's ide_. Leaving the block destroys it, and the
        // null handle afterwards shows that no load of the module is left over.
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
    // Enabled with 1, but no class is registered under this name. Off, below, has 0 and is not
    // tried, which is why two failures are expected and not three.
    platform::RegSetText(platform::HKEY_CURRENT_USER,
                         std::string(host::standin::kIdeAddInsKey) + "\\Ghost.DSAddIn.1", nullptr,
                         "1");
    platform::RegSetText(platform::HKEY_CURRENT_USER,
                         std::string(host::standin::kIdeAddInsKey) + "\\Off.DSAddIn.1", nullptr,
                         "0");
    // A class whose server is not a COM module at all.
    const std::string foreign = "{00000000-0000-0000-0000-0000000000F0}";
    // The lookup goes from the name to the class id, and from that to the server file; here it
    // leads to a file that loads but has no DllGetClassObject.
    platform::RegSetText(platform::HKEY_CLASSES_ROOT, "Foreign.DSAddIn.1\\CLSID", nullptr, foreign);
    platform::RegSetText(platform::HKEY_CLASSES_ROOT, "CLSID\\" + foreign + "\\InprocServer32",
                         nullptr, QM_AIC_MOD);
    platform::RegSetText(platform::HKEY_CURRENT_USER,
                         std::string(host::standin::kIdeAddInsKey) + "\\Foreign.DSAddIn.1", nullptr,
                         "1");
    host::standin::StandinIde ide;
    auto failures = ide.Start();
    ASSERT_EQ(failures.size(), 2u);
    // Failures are expected in the order of the names, Foreign before Ghost, though Ghost was
    // written first.
    EXPECT_NE(failures[0].find("Foreign.DSAddIn.1: "), std::string::npos);
    EXPECT_NE(failures[0].find("no DllGetClassObject"), std::string::npos);
    EXPECT_NE(failures[1].find("Ghost.DSAddIn.1: no class registered"), std::string::npos);
    ASSERT_EQ(ide.AddIns().AddIns().size(), 1u);
    EXPECT_EQ(ide.AddIns().AddIns()[0].progId, kProgId);
}

}  // namespace
}  // namespace qm::test
