#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cbhost/EventJournal.h"
#include "platform/com/ComPtr.h"

class wxIdleEvent;
class wxWindow;

namespace qm::cbhost {

class QuillmarkPlugin;

// What the quillmark command line asked of a Code::Blocks session, handed
// over in the environment (Code::Blocks itself rejects options it does
// not know): the workspace to open, the steps to run, where the pane and
// a journal of what happened go, and whether to close Code::Blocks after.
struct ScriptConfig {
    std::string workspace;           // QUILLMARK_CB_WORKSPACE: a .dsw or .dsp
    std::vector<std::string> steps;  // QUILLMARK_CB_RUN: steps separated by ';'
    std::string paneFile;            // QUILLMARK_CB_PANE_FILE
    std::string journal;             // QUILLMARK_CB_JOURNAL
    bool quitAfter = false;          // QUILLMARK_CB_QUIT_AFTER=1
};

// Runs the steps one after the other from the application's idle time
// (which a modal dialog's loop runs too, so a step may act inside the
// option sheet another step opened); each waits for its condition, never
// for a time. The steps:
//   NAME[=ITEM]  an add-in command by its method or its button's first
//                word (View, Reparse, Options, Tabify, Untabify, STL); a
//                popup it opens gets ITEM ("Show &All..." by default), and
//                View and Reparse wait until their listing has ended
//   Open=N       a real double click on line N (from 1) of the Quillmark
//                log; waits until that file's editor is active at the line
//   Type=TEXT    TEXT and a line end typed at the start of the caret's line
//                of the active editor
//   Save         the active editor saved, as File > Save does
//   Keyword=TEXT in the option sheet (once it shows): the first keyword
//                replaced by TEXT, then Apply
//   OK           the option sheet's OK (once it shows)
//   Debug=PROGRAM@FILE:LINE  Code::Blocks' debugger runs PROGRAM (built
//                with -g) to a breakpoint at FILE:LINE; waits until it has
//                stopped there and its gdb answers the add-in
//   Viewer=NAME@FILE  the container viewer (STLDebugerView) on NAME, as
//                `quillmark stl` plays it: its rows, "path<TAB>value" a
//                line, written to FILE
//   ViewerWindow=NAME  the container viewer on NAME as its real window:
//                the caret on NAME in the line the debugger stopped at
//                (else NAME selected in a scratch file), the viewer's
//                button, its Evaluate once it has chosen NAME's kind; waits
//                until it lists the rows. The steps after it run while the
//                window is up (its modal loop runs the idle time)
//   CloseViewer  the viewer window's Cancel (once it shows)
//   Events       from here on a journal line for each application event
//                the add-ins are told ("event DocumentSave PATH", ...)
//   New          a new editor, as File > New > Empty file (left unmodified,
//                so that closing Code::Blocks asks nothing)
//   Build        Code::Blocks' compiler builds the active project; waits
//                until the build has finished
//   Log          the Quillmark log brought forward in "Logs & others"
//   Shot=FILE    a PNG of the screen's part where Code::Blocks' main window
//                is (with the add-in's dialogs over it), once the log shows
//                the whole pane and the add-in's splash has gone
// A step whose condition has not come within a minute ends the run (the
// journal says which). The pane is written to paneFile after every step; the journal gets a
// line for each load, step, opened file and the release.
class ScriptedRun {
public:
    ScriptedRun(QuillmarkPlugin& plugin, ScriptConfig config);
    ~ScriptedRun();
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    static ScriptConfig FromEnvironment();

    // Opens the workspace and begins the steps (Code::Blocks has started).
    void Start();
    // A line in the journal, if there is one.
    void Journal(const std::string& line);
    // Code::Blocks' compiler has finished a build.
    void BuildFinished(int exitCode);

private:
    struct Step {
        std::string description;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void OnIdle(wxIdleEvent& event);
    void Plan(const std::string& step);
    void RunAddInCommand(const std::string& name, const std::string& item);
    void DoubleClickRow(std::size_t row);
    void StartDebugging(const std::string& program, const std::string& file, int line);
    void RunViewer(const std::string& name, const std::string& rowsFile);
    void ShowViewer(const std::string& name);
    // Where the viewer takes its expression from: NAME selected in a file
    // of the run's own; false when it cannot be opened.
    bool SelectInScratch(const std::string& name);
    // The caret on NAME in the line the debugger stopped at, if it is there.
    bool CaretOnStoppedName(const std::string& name);
    void StartBuild();
    void WatchEvents();
    void WritePane();
    void Finish();

    QuillmarkPlugin& plugin_;
    ScriptConfig config_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::optional<std::chrono::steady_clock::time_point> waitingSince_;
    int builds_ = 0;  // builds Code::Blocks' compiler has finished
    qm::platform::ComPtr<EventJournal> events_;
    bool started_ = false;
    bool finished_ = false;
};

// The add-in's option sheet when it is on the screen, else null.
wxWindow* ShownOptionSheet();

}  // namespace qm::cbhost
