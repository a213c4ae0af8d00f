/*
 * Takes a demo program through the debugger from the menus, from start-up options and as a
 * separate process that cannot start. The menu test is one long script over native file dialogs, a
 * text dialog and a click in the editor's margin; its early steps fill in the page and line that
 * the later ones read, so they cannot be reordered. The start-up test reads the window's state
 * once Restart has returned. The last test needs no window of its own: it runs the program through
 * a shell and compares exit code and output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <wx/menu.h>
#include <wx/textdlg.h>

#include <filesystem>
#include <string>

#include "DesktopIdeFixture.h"
#include "GtkInput.h"
#include "GuiDriver.h"
#include "gui/EditorPage.h"
#include "support/ChildProcess.h"

namespace qm::gui::test {
namespace {

using DebugFromTheDesktopTest = DesktopIdeFixture;

constexpr int kAccept = -3;  // GTK_RESPONSE_ACCEPT

// A menu item whose command runs a native modal dialog: chosen once the
// step has returned, so the script's next steps run inside that dialog's
// loop (a step's own event is not handled again while it runs).
void ChooseLater(MainWindow* main, wxMenu* menu, int id) {
    // The menu and the id are captured by value, because the lambda runs after this function has
    // returned.
    main->CallAfter([menu, id] { EXPECT_TRUE(ActivateMenuItem(*menu, id)); });
}

// The menu bar's item by its menu's and its own label, as a user finds it.
int MenuItem(MainWindow* main, const char* menu, const char* item) {
    // Gives wxNOT_FOUND when the bar has no such item.
    return main->GetMenuBar()->FindMenuItem(menu, item);
}

wxMenu* Menu(MainWindow* main, const char* title) {
    // The title must name a menu on the bar, as the index found goes unchecked to GetMenu.
    return main->GetMenuBar()->GetMenu(main->GetMenuBar()->FindMenu(title));
}

// The first window of type T that is really on the screen, or null. A dialog that was closed can
// stay in wx's list until it is destroyed, so being listed is not enough.
template <typename T>
T* ShownTopLevel() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* found = dynamic_cast<T*>(window); found != nullptr && found->IsShownOnScreen()) {
            return found;
        }
    }
    return nullptr;
}

// The line of the demo's source whose text starts with `start` (from 1).
int LineStarting(EditorPage* page, const char* start) {
    for (int i = 0; i < page->GetLineCount(); ++i) {
        // Trim(false) strips the left side, so the indentation does not count. A result of 0 means
        // no line matched, which no line number can be confused with.
        if (page->GetLine(i).Trim(false).StartsWith(start)) {
            return i + 1;
        }
    }
    return 0;
}

bool LineOnScreen(EditorPage* page, int line) {
    const int first = page->GetFirstVisibleLine();
    return line - 1 >= first && line - 1 < first + page->LinesOnScreen();
}

TEST_F(DebugFromTheDesktopTest, AProgramStartedFromTheMenusStopsAtABreakpointSetInTheMargin) {
    wxMenu* file = Menu(main_, "File");
    wxMenu* debug = Menu(main_, "Debug");
    const int openFile = MenuItem(main_, "File", "Open File...");
    const int startProgram = MenuItem(main_, "Debug", "Start Program...");
    const int run = MenuItem(main_, "Debug", "Run / Continue");
    ASSERT_NE(openFile, wxNOT_FOUND);
    ASSERT_NE(startProgram, wxNOT_FOUND);
    // Filled in by steps further down: the page once the source is open, the line once gdb has the
    // program.
    EditorPage* page = nullptr;
    int line = 0;
    // Looked up anew at each call, since the same lambda serves the chooser for the source and
    // later the one for the program.
    auto fileDialog = [] { return ShownFileChooser(); };
    // A file is picked in one step and accepted in a later one, once the chooser itself reports
    // the pick; accepting earlier could come before the selection has taken effect.
    Script script;
    // The splash stays on top for a second: a click would land on it.
    script
        .Then(
            "the splash went", [] { return ShownSplash() == nullptr; },
            [&] { ChooseLater(main_, file, openFile); })
        .Then(
            "the file dialog is up", [&] { return fileDialog() != nullptr; },
            [&] { EXPECT_TRUE(ChooseFile(fileDialog(), QM_STL_DEMO_SOURCE)); })
        .Then(
            "the demo's source is picked",
            [&] { return ChosenFile(fileDialog()) == QM_STL_DEMO_SOURCE; },
            [&] { EXPECT_TRUE(RespondTo(fileDialog(), kAccept)); })
        .Then(
            "the source is open in an editor",
            [&] {
                page = main_->ActiveEditor();
                // The first chooser must be gone before this step passes: the next one waits for a
                // chooser and would take the old one for the new.
                return fileDialog() == nullptr && page != nullptr &&
                       page->Document()->Path() == QM_STL_DEMO_SOURCE;
            },
            [&] { ChooseLater(main_, debug, startProgram); })
        .Then(
            "the program dialog is up", [&] { return fileDialog() != nullptr; },
            [&] { EXPECT_TRUE(ChooseFile(fileDialog(), QM_STL_DEMO)); })
        .Then(
            "the demo program is picked", [&] { return ChosenFile(fileDialog()) == QM_STL_DEMO; },
            [&] { EXPECT_TRUE(RespondTo(fileDialog(), kAccept)); })
        .Then(
            "its arguments are asked for",
            [&] {
                auto* arguments = ShownTopLevel<wxTextEntryDialog>();
                // Being shown is not enough for a real click, so the dialog must be mapped as
                // well.
                return fileDialog() == nullptr && arguments != nullptr && Mapped(arguments);
            },
            [&] {
                wxWindow* ok = ShownTopLevel<wxTextEntryDialog>()->FindWindow(wxID_OK);
                ASSERT_NE(ok, nullptr);
                // OK is clicked with the arguments left as the dialog offers them.
                EXPECT_TRUE(ClickWidget(*ok));
            })
        .Then(
            "gdb has the program",
            [&] {
                return ShownTopLevel<wxTextEntryDialog>() == nullptr &&
                       main_->StatusText() == "Debugging stl_demo";
            },
            [&] {
                line = LineStarting(page, "std::printf(\"%u primes");
                ASSERT_GT(line, 0);
                page->ScrollToLine(line - 3);
            })
        .Then(
            "the line is on the screen",
            [&] { return LineOnScreen(page, line) && page->IsShownOnScreen(); },
            [&] {
                // A click in the symbol margin beside the line.
                const wxPoint text = page->PointFromPosition(page->PositionFromLine(line - 1));
                // Past the whole of margin 0 and halfway into margin 1: widths of 40 and 16 give x
                // = 48.
                const int x = page->GetMarginWidth(0) + page->GetMarginWidth(1) / 2;
                // Four pixels below the top of the line keeps the click inside it. The point is
                // relative to the editor and has to become a screen position.
                EXPECT_TRUE(ClickAt(page->ClientToScreen(wxPoint(x, text.y + 4))));
            })
        .Then(
            "the breakpoint is marked",
            [&] { return page->HasMarker(line, EditorPage::kBreakpointMarker); },
            [&] {
                EXPECT_EQ(main_->StatusText(), "Breakpoint at line " + std::to_string(line));
                // The program has not run yet, so the line carries the breakpoint's marker without
                // the stop's.
                EXPECT_FALSE(page->HasMarker(line, EditorPage::kStoppedMarker));
                // With the view moved to the end, finding the line on the screen after the stop
                // proves that the stop brought it back.
                page->ScrollToLine(page->GetLineCount());  // away from the line
                // Chosen directly and not through ChooseLater, as the next step waits for a marker
                // and not for a dialog.
                EXPECT_TRUE(ActivateMenuItem(*debug, run));
            })
        .Then(
            "the program stopped there, the line marked and on the screen",
            [&] { return page->HasMarker(line, EditorPage::kStoppedMarker); },
            [&] {
                EXPECT_EQ(main_->StatusText(), "Stopped");
                EXPECT_TRUE(LineOnScreen(page, line));
                EXPECT_EQ(page->Document()->CaretLine(), line);
                EXPECT_TRUE(Screenshot(main_, ShotPath("stopped.png")));
                EXPECT_TRUE(ActivateMenuItem(*debug, run));
            })
        .Then(
            "the program ended and the marker went",
            [&] { return !page->HasMarker(line, EditorPage::kStoppedMarker); },
            [&] {
                EXPECT_EQ(main_->StatusText(), "The program ended");
                // The breakpoint outlives the run; the stop's marker alone is taken away.
                EXPECT_TRUE(page->HasMarker(line, EditorPage::kBreakpointMarker));
            });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

TEST_F(DebugFromTheDesktopTest, TheCommandLineStartsTheProgramAndRunsItToTheBreak) {
    // The third field holds the program's arguments and the fourth the function to break in.
    Restart(GuiStart{{}, QM_STL_DEMO, {}, "Inspect", {}});
    // Fetched after Restart, so that it is the page of the restarted window. No file was named:
    // the stop itself opened the source.
    EditorPage* page = main_->ActiveEditor();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Document()->Path(), QM_STL_DEMO_SOURCE);
    const int line = LineStarting(page, "std::printf(\"%u primes");
    EXPECT_TRUE(page->HasMarker(line, EditorPage::kStoppedMarker));
    EXPECT_EQ(page->Document()->CaretLine(), line);
    EXPECT_EQ(main_->StatusText(), "Stopped");
    EXPECT_FALSE(main_->Tree()->GetRootItem().IsOk());  // no workspace asked for

    // The arguments reach the program: "skip" ends it before the break.
    Restart(GuiStart{{}, QM_STL_DEMO, "skip", "Inspect", {}});
    EXPECT_EQ(main_->StatusText(), "The program ended");
    // Without a stop there was no source to show, so no editor was opened.
    EXPECT_EQ(main_->ActiveEditor(), nullptr);
}

// The desktop program as `quillmark gui` runs it, where it cannot start.
TEST(GuiCommandTest, AFolderOrADisplayThatCannotBeOpenedIsSaidClearly) {
    int free = 55;
    // A socket or a lock file marks a display number as taken, so both must be missing. If 55 has
    // a socket and 56 a lock, the search goes on to 57.
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(free)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(free) + "-lock")) {
        ++free;
    }
    const std::string stl = std::filesystem::path(QM_STL_DEMO_SOURCE).parent_path().string();
    // One run of the program: shell assignments put before it, its arguments, the exit code and a
    // piece of text its output must hold.
    struct Case {
        std::string environment;
        std::string args;
        int code;
        std::string text;
    };
    // Exit code 1 stands for a folder or display that cannot be opened, 2 for wrong options. The
    // folder's command appears twice to check two parts of its message. The runs with an empty
    // DISPLAY show that folder and options are judged without a display.
    const Case cases[] = {
        {"DISPLAY=:" + std::to_string(free), "", 1,
         "no display (cannot open DISPLAY :" + std::to_string(free) + ")"},
        {"DISPLAY=", "'" + stl + "'", 1, "holds no workspace (.dsw) or project (.dsp)"},
        {"DISPLAY=", "'" + stl + "'", 1, "with the folder's 3 sources in editors"},
        {"DISPLAY=", "--break Inspect", 2, "--break needs --program"},
        {"DISPLAY=", "--program", 2, "--program needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment + " " + c.args);
        // WAYLAND_DISPLAY is emptied so that GTK cannot turn to a Wayland session instead, and the
        // error stream is joined to the output so that the messages are caught.
        const qm::test::ShellRun run = qm::test::RunShell(
            c.environment + " WAYLAND_DISPLAY= " QM_GUI_PROGRAM " " + c.args + " 2>&1");
        // The exit code has a meaning only after a normal exit, not after a signal.
        ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
        EXPECT_EQ(WEXITSTATUS(run.status), c.code) << run.out;
        EXPECT_NE(run.out.find(c.text), std::string::npos) << run.out;
        // GTK's own warnings carry this prefix; the user should see the program's message without
        // them.
        EXPECT_EQ(run.out.find("Gtk-"), std::string::npos) << run.out;
    }
}

}  // namespace
}  // namespace qm::gui::test
