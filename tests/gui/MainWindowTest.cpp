/*
 * Checks the IDE's main window: what it shows at start, a command run from its toolbar, typing and
 * saving, the splash and a debugging run. Where a result comes only through the event loop, the
 * test queues steps in a Script, which looks at each step's condition until it holds; the other
 * tests call the window and read the result at once. The step lambdas refer to locals of the test
 * body, which is why Run is called before that body ends.
 */
#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DesktopIdeFixture.h"
#include "GtkInput.h"
#include "GuiDriver.h"
#include "gui/EditorPage.h"
#include "gui/GuiApp.h"
#include "platform/text/Encoding.h"
#include "platform/win/MouseMessages.h"
#include "platform/wx/ModelDialog.h"
#include "platform/wx/WxBackend.h"

namespace qm::gui::test {
namespace {

using namespace platform;

using MainWindowTest = DesktopIdeFixture;

// The counts are asserted before anything is fetched by position, so a missing tool or page ends
// the test there. Only the ends are named: tools 0 and 5 of six, pages 0 and 6 of seven.
TEST_F(MainWindowTest, ShowsTheWorkspaceTheToolbarAndTheOutputWindow) {
    wxTreeCtrl* tree = main_->Tree();
    ASSERT_TRUE(tree->GetRootItem().IsOk());
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), "Workspace 'demo'");
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem(), false), 2u);
    wxToolBar* tools = main_->AddInToolBar();
    ASSERT_EQ(tools->GetToolsCount(), 6u);
    EXPECT_EQ(tools->GetToolByPos(0)->GetLabel(), "View");
    EXPECT_EQ(tools->GetToolByPos(5)->GetLabel(), "STL Debug help view");
    EXPECT_TRUE(tools->GetToolByPos(0)->GetNormalBitmap().IsOk());
    OutputWindow* output = main_->Output();
    ASSERT_EQ(output->GetPageCount(), 7u);
    EXPECT_EQ(output->GetPageText(0), "Build");
    EXPECT_EQ(output->GetPageText(6), "Macro");
}

TEST_F(MainWindowTest, AButtonRunsItsCommandAndADoubleClickOpensTheFileAtTheLine) {
    host::standin::Application& ide = app_->Session()->App();
    wxListBox* macro = main_->Output()->Pane("Macro");
    ASSERT_NE(macro, nullptr);
    constexpr int kShowAll = 300;  // "Show &All..." of menu 122
    int finding = -1;              // the pane's line of the demo's Main.cpp
    int line = 0;                  // and its line number
    // Keeps the row and line number of the first entry that names Main.cpp with an opening
    // bracket. The text searched for has 9 characters, so in "Main.cpp(12)" atoi starts at the 1
    // and stops at the closing bracket, giving 12.
    auto findFinding = [&] {
        for (unsigned i = 0; i < macro->GetCount(); ++i) {
            const std::string text = macro->GetString(i).ToStdString();
            const auto at = text.find("Main.cpp(");
            if (at != std::string::npos) {
                finding = static_cast<int>(i);
                line = std::atoi(text.c_str() + at + 9);
                return true;
            }
        }
        return false;
    };
    Script script;
    script.Do("press View", [&] { PressTool("QuillmarkCommandMethod"); })
        .Then(
            "the keyword menu is open",
            [&] { return platform::wx::WxBackend::Current()->OpenMenu() != nullptr; },
            [&] {
                wxMenu& menu = *platform::wx::WxBackend::Current()->OpenMenu();
                EXPECT_EQ(menu.FindItemByPosition(0)->GetItemLabel(), "Show &All...");
                EXPECT_TRUE(ActivateMenuItem(menu, kShowAll));
            })
        .Then(
            "the Macro pane lists the demo's findings",
            [&] {
                main_->Sync();
                // Page 6 is Macro. The search runs only once that page is in front and fills
                // finding and line on the way, so the action below can rely on both.
                return main_->Output()->GetSelection() == 6 && findFinding();
            },
            [&] {
                EXPECT_EQ(ide.Panes().Selected(), "Macro");
                // The event made below selects nothing itself, so the row is selected first and
                // its index also travels in the event.
                macro->SetSelection(finding);
                wxCommandEvent click(wxEVT_LISTBOX_DCLICK, macro->GetId());
                click.SetEventObject(macro);
                click.SetInt(finding);
                macro->ProcessWindowEvent(click);
            })
        .Then(
            "the file is open at the line (and the splash went: it covers the editor)",
            [&] {
                EditorPage* page = main_->ActiveEditor();
                return page != nullptr && page->GetCurrentLine() == line - 1 &&
                       ShownSplash() == nullptr;
            },
            [&] {
                EditorPage* page = main_->ActiveEditor();
                EXPECT_EQ(std::filesystem::path(page->Document()->Path()).filename(), "Main.cpp");
                EXPECT_EQ(page->Document()->CaretLine(), line);
                EXPECT_EQ(page->GetLexer(), wxSTC_LEX_CPP);
                EXPECT_GT(page->GetMarginWidth(0), 0);
                EXPECT_TRUE(Screenshot(main_, ShotPath("main.png")));
                // The add-in clears its pane before it prints anew.
                SendMessage(ide.Frame().main->Handle(), WM_COMMAND,
                            host::standin::kClearOutputPaneCommand, 0);
                ide.PrintToOutputWindow(u"a new listing");
            })
        .Then("the pane starts over",
              [&] { return macro->GetCount() == 1 && macro->GetString(0) == "a new listing"; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    EXPECT_EQ(ide.Panes().Selected(), "Macro");
}

TEST_F(MainWindowTest, WhatIsTypedIsSavedAndANewWorkspaceReplacesTheTree) {
    const auto source = dir_.Write("edit.cpp", "int x;\n");
    EditorPage* page = main_->OpenDocument(source.string(), 1);
    ASSERT_NE(page, nullptr);
    page->DocumentEnd();
    page->AddText("// NOTE: typed\n");
    EXPECT_TRUE(page->Document()->Modified());
    main_->Sync();
    EXPECT_TRUE(page->Title().EndsWith("*"));
    wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
    save.SetEventObject(main_);
    main_->ProcessWindowEvent(save);
    std::ifstream in(source, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), "int x;\n// NOTE: typed\n");
    main_->Sync();
    EXPECT_EQ(page->Title(), "edit.cpp");

    ASSERT_TRUE(main_->NewWorkspace((dir_.Path() / "fresh.dsw").string())) << main_->StatusText();
    wxTreeCtrl* tree = main_->Tree();
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), "Workspace 'fresh'");
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem(), false), 0u);
}

// Nothing is clicked: the splash must be seen while it is up and then go by itself. Were it gone
// before the script starts, the first step would wait until the time limit and fail.
TEST_F(MainWindowTest, TheSplashShowsItsPictureUntilTheIdeIsUp) {
    Script script;
    script
        .Then(
            "the splash is up", [] { return ShownSplash() != nullptr; },
            [] {
                wx::ModelDialog* splash = ShownSplash();
                EXPECT_GT(splash->GetSize().x, 200);
                EXPECT_TRUE(Screenshot(splash, ShotPath("splash.png")));
            })
        .Then("the splash went once the IDE's window was shown",
              [] { return ShownSplash() == nullptr; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

TEST_F(MainWindowTest, TheDebugMenuStopsAProgramAtTheCaretLine) {
    EditorPage* page = main_->OpenDocument(QM_FIXTURE_SOURCE);
    ASSERT_NE(page, nullptr);
    int line = 0;
    for (int i = 0; i < page->GetLineCount(); ++i) {
        if (page->GetLine(i).Trim(false).StartsWith("Checkpoint();")) {
            line = i + 1;
        }
    }
    ASSERT_GT(line, 0);
    page->GoToLine(line);
    EXPECT_FALSE(main_->BreakpointAtCaret());  // no program yet
    // The order matters: the breakpoint refused above must succeed once a program is loaded, and
    // it has to be set before the run so that there is a place to stop.
    ASSERT_TRUE(main_->StartDebugging(QM_FIXTURE_PATH)) << main_->StatusText();
    ASSERT_TRUE(main_->BreakpointAtCaret()) << main_->StatusText();
    ASSERT_TRUE(main_->RunOrContinue()) << main_->StatusText();
    EXPECT_EQ(main_->StatusText(), "Stopped");
    // The add-in's debugger object is the stopped program's.
    host::standin::DebuggerObject* debugger = app_->Session()->App().DebuggerObjectOrNull();
    ASSERT_NE(debugger, nullptr);
    std::u16string value;
    ASSERT_EQ(debugger->Evaluate(u"sizeof(int)", &value), S_OK);
    EXPECT_EQ(Utf16ToUtf8(value), "4");
    // RunOrContinue gives true at a stop and false at the program's end, so false is the expected
    // answer here.
    EXPECT_FALSE(main_->RunOrContinue());  // runs to its end
    EXPECT_EQ(main_->StatusText(), "The program ended");
}

}  // namespace
}  // namespace qm::gui::test
