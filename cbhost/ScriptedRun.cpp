/*
 * Plays a list of steps, read from environment variables, inside the running IDE and journals what
 * came of them. Start opens the workspace, has Plan turn each step's text into entries of a queue
 * (a condition, an action or both), and binds an idle handler; OnIdle then takes the entries in
 * order, each once its condition holds. An action may sit in a modal loop, and the entries after
 * it then run from that loop's idle time, which is how one step answers a window that an earlier
 * one opened. Steps that wait for a build rely on the builds_ counter, so BuildFinished has to be
 * called when a build ends. Finish writes the pane a last time and closes the application frame if
 * the configuration asks for it.
 */
#include "cbhost/ScriptedRun.h"

#include <cbeditor.h>
#include <cbplugin.h>
#include <cbstyledtextctrl.h>
#include <debuggermanager.h>
#include <dlfcn.h>
#include <editormanager.h>
#include <manager.h>
#include <pluginmanager.h>
#include <projectmanager.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cbhost/CbDebugger.h"
#include "cbhost/CbSession.h"
#include "cbhost/MacroLog.h"
#include "cbhost/QuillmarkPlugin.h"
#include "gui/OutputLine.h"
#include "host/api/ViewEndedMessage.h"
#include "platform/text/Ascii.h"
#include "platform/text/Encoding.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListView.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ModalHook.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/UserInput.h"
#include "platform/wx/ModelDialog.h"
#include "platform/wx/ScreenShot.h"
#include "platform/wx/WxBackend.h"
#include "stlview/dialog/CStlDbgDlg.h"
#include "stlview/driver/IdentifierColumn.h"
#include "stlview/driver/ViewerDriver.h"

namespace qm::cbhost {

namespace {

// Compared with the whole text of a popup's entry, so the mnemonic's '&' and the dots belong to
// it.
constexpr char kShowAll[] = "Show &All...";
// This caption and the next are search keys: ShownModelDialog finds a window by its complete
// title, so they have to change together with the titles.
constexpr char kSheetCaption[] = "Add-on options dialog...";
constexpr char kViewerCaption[] = "Debug STL Containers...";
using Viewer = stlview::CStlDbgDlg;
constexpr int kKeywordsPage = 1;
enum : int { kApply = 205, kKeywordEdit = 240, kIdOk = 1 };
// A listing that has not ended in this long has hung: the run goes on.
constexpr std::uint32_t kListingLimitMs = 120000;
// Nor is a step whose condition has not come in this long.
constexpr int kStepLimitMs = 60000;

// An unset variable and an empty one read the same, so callers test only for the empty string.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Empty parts are dropped, so doubled or trailing separators do no harm: "a;;b;" gives "a" and
// "b".
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    // The bound includes text.size(): after a trailing separator begin equals the size, substr
    // yields an empty part there, and the search for another separator ends the loop.
    while (begin <= text.size()) {
        const std::size_t end = text.find(separator, begin);
        const std::string part =
            text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (!part.empty()) {
            parts.push_back(part);
        }
        if (end == std::string::npos) {
            break;
        }
        begin = end + 1;
    }
    return parts;
}

// Takes the first dialog on the screen with exactly this title, and null when there is none.
// Hidden dialogs are passed over, so a window that exists but is not up yet does not count.
qm::platform::wx::ModelDialog* ShownModelDialog(const std::string& caption) {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<qm::platform::wx::ModelDialog*>(window);
        if (dialog != nullptr && dialog->IsShownOnScreen() &&
            dialog->GetTitle() == wxString::FromUTF8(caption.c_str())) {
            return dialog;
        }
    }
    return nullptr;
}

bool SplashShown() {
    constexpr int kSplash = 115;  // the add-in's splash window
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<qm::platform::wx::ModelDialog*>(window);
        // Lock turns the dialog's model handle into an owning pointer for the test; a dialog whose
        // model has gone gives null and is skipped.
        auto model = dialog != nullptr ? dialog->Model().Lock() : nullptr;
        if (model && model->Id() == kSplash && dialog->IsShown()) {
            return true;
        }
    }
    return false;
}

// Finds a function by name among the libraries already loaded in the process, so no GTK header is
// needed here. The result is null when the name is not found, and F must match the C signature,
// since nothing checks the cast.
template <typename F>
F Gtk(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// Repaints every shown top-level window and tells when each has drawn a
// frame since (GTK draws on its frame clock, not when asked): what the
// screen shows then is what the widgets hold, and nothing that went.
class RepaintWatch {
public:
    void Request() {
        constexpr int kLayoutAndPaint = (1 << 3) | (1 << 4);  // GDK_FRAME_CLOCK_PHASE_*
        auto gdkWindowOf = Gtk<void* (*)(void*)>("gtk_widget_get_window");
        auto clockOf = Gtk<void* (*)(void*)>("gdk_window_get_frame_clock");
        auto request = Gtk<void (*)(void*, int)>("gdk_frame_clock_request_phase");
        auto connect = Gtk<unsigned long (*)(void*, const char*, void (*)(), void*, void*, int)>(
            "g_signal_connect_data");
        // Handlers of an earlier request go first: they hold the addresses of flags that clearing
        // clocks_ frees.
        Disconnect();
        // Without these functions clocks_ stays empty, and Painted is then true at once: the shot
        // is taken without the wait instead of being held until the step limit.
        if (gdkWindowOf == nullptr || clockOf == nullptr || request == nullptr ||
            connect == nullptr) {
            return;
        }
        for (wxWindow* top : wxTopLevelWindows) {
            // A window that is not on the screen may draw no frame, and waiting for its flag would
            // hold up the shot.
            if (!top->IsShownOnScreen() || top->GetHandle() == nullptr) {
                continue;
            }
            void* gdkWindow = gdkWindowOf(top->GetHandle());
            void* clock = gdkWindow != nullptr ? clockOf(gdkWindow) : nullptr;
            if (clock == nullptr) {
                continue;
            }
            top->Refresh();
            // The flag lives on the heap because the signal handler keeps its raw address: clocks_
            // may move its elements as it grows, but the bool stays where it is.
            auto& watch = clocks_.emplace_back(Clock{clock, 0, std::make_unique<bool>(false)});
            void (*done)(void*, void*) = [](void*, void* data) {
                *static_cast<bool*>(data) = true;
            };
            // Connected before the phase is requested, so the frame asked for cannot pass
            // unnoticed.
            watch.handler = connect(clock, "after-paint", reinterpret_cast<void (*)()>(done),
                                    watch.painted.get(), nullptr, 0);
            request(clock, kLayoutAndPaint);
        }
    }
    // True for an empty list as well, which covers both "no window to draw" and "GTK functions not
    // found".
    bool Painted() const {
        return std::all_of(clocks_.begin(), clocks_.end(),
                           [](const Clock& clock) { return *clock.painted; });
    }
    // A handler left connected would write to a freed flag at the next frame.
    ~RepaintWatch() { Disconnect(); }

private:
    struct Clock {
        void* clock;
        unsigned long handler;
        std::unique_ptr<bool> painted;
    };
    // Disconnects before the flags are freed; clear() then leaves the object ready for another
    // Request.
    void Disconnect() {
        auto disconnect = Gtk<void (*)(void*, unsigned long)>("g_signal_handler_disconnect");
        for (const Clock& clock : clocks_) {
            if (disconnect != nullptr) {
                disconnect(clock.clock, clock.handler);
            }
        }
        clocks_.clear();
    }
    std::vector<Clock> clocks_;
};

// A PNG of what the X server shows of `window`, whatever drew it.
bool SaveShot(wxWindow& window, const std::string& path) {
    return ::qm::platform::wx::SaveScreenArea(window.GetScreenRect(), path);
}

// Compares what the paths resolve to, so "/a/b/../c.cpp" equals "/a/c.cpp" when b is a plain
// folder. weakly_canonical also takes paths whose last parts do not exist; any error counts as
// "not the same" and does not throw.
bool SamePath(const std::string& a, const std::string& b) {
    std::error_code ec1;
    std::error_code ec2;
    const auto x = std::filesystem::weakly_canonical(a, ec1);
    const auto y = std::filesystem::weakly_canonical(b, ec2);
    return !ec1 && !ec2 && x == y;
}

// The viewer window's model when it is on the screen and no walk runs.
qm::platform::HWND IdleViewer() {
    qm::platform::wx::ModelDialog* shown = ShownModelDialog(kViewerCaption);
    if (shown == nullptr) {
        return {};
    }
    const qm::platform::HWND viewer = shown->Model();
    // The viewer's abort button being enabled is the sign of a walk in progress. The empty handle
    // tests false, so conditions can use the result directly.
    return qm::platform::IsWindowEnabled(qm::platform::GetDlgItem(viewer, Viewer::kAbort))
               ? qm::platform::HWND()
               : viewer;
}

// A viewer without its list control reads as one with no rows, so a caller waiting for rows goes
// on waiting.
int ViewerRows(qm::platform::HWND viewer) {
    auto* list = qm::platform::ControlOf<qm::platform::ListView>(viewer, Viewer::kList);
    return list != nullptr ? list->GetItemCount() : 0;
}

}  // namespace

// Gives code outside this file the same test the "keyword" and "ok" steps wait on; null while the
// sheet is not on the screen.
wxWindow* ShownOptionSheet() {
    return ShownModelDialog(kSheetCaption);
}

// Steps are cut at every ';', so no step's argument can hold one. Quitting needs exactly "1"; any
// other value leaves the IDE open after the last step.
ScriptConfig ScriptedRun::FromEnvironment() {
    ScriptConfig config;
    config.workspace = Env("QUILLMARK_CB_WORKSPACE");
    config.steps = Split(Env("QUILLMARK_CB_RUN"), ';');
    config.paneFile = Env("QUILLMARK_CB_PANE_FILE");
    config.journal = Env("QUILLMARK_CB_JOURNAL");
    config.quitAfter = Env("QUILLMARK_CB_QUIT_AFTER") == "1";
    return config;
}

ScriptedRun::ScriptedRun(QuillmarkPlugin& plugin, ScriptConfig config)
    : plugin_(plugin), config_(std::move(config)) {
    // Done once here because Journal appends: without it the lines of an earlier session would
    // stay in front.
    if (!config_.journal.empty()) {
        std::ofstream(config_.journal, std::ios::trunc);  // this session's lines only
    }
}

// Unbinds only what Start bound, and only while the application object still exists, since the run
// may be destroyed during shutdown.
ScriptedRun::~ScriptedRun() {
    if (started_ && wxTheApp != nullptr) {
        wxTheApp->Unbind(wxEVT_IDLE, &ScriptedRun::OnIdle, this);
    }
}

// The file is opened and closed for each line, so a line is handed to the system before the next
// action starts and another process can follow the run. An empty path turns the journal off.
void ScriptedRun::Journal(const std::string& line) {
    if (config_.journal.empty()) {
        return;
    }
    std::ofstream journal(config_.journal, std::ios::app);
    journal << line << '\n';
}

// Counts every build that is reported, whoever started it; the "build finished" condition compares
// this count with the one taken before its own build.
void ScriptedRun::BuildFinished(int exitCode) {
    ++builds_;
    Journal("built " + std::to_string(exitCode));
}

// Does nothing without a session or once the handler is bound. With no steps but quitAfter set it
// still binds, and the first idle event then goes straight to Finish.
void ScriptedRun::Start() {
    CbSession* session = plugin_.Session();
    if (session == nullptr || started_) {
        return;
    }
    if (!config_.workspace.empty()) {
        std::string error;
        if (plugin_.OpenWorkspace(config_.workspace, error)) {
            Journal("workspace " + config_.workspace);
        } else {
            Journal("workspace failed: " + error);
        }
    }
    // Written whether or not the workspace opened: a failed open is journaled, and the steps run
    // all the same.
    Journal("ready");
    for (const std::string& step : config_.steps) {
        Plan(step);
    }
    if (steps_.empty() && !config_.quitAfter) {
        return;
    }
    started_ = true;
    wxTheApp->Bind(wxEVT_IDLE, &ScriptedRun::OnIdle, this);
    // Idle events follow other events; this brings the first one without waiting for the user to
    // do something.
    wxWakeUpIdle();
}

void ScriptedRun::OnIdle(wxIdleEvent& event) {
    // Lets the application's other idle handlers see the event too.
    event.Skip();
    // Closing the frame may let further idle events through; they must not start Finish again.
    if (finished_) {
        return;
    }
    if (next_ == steps_.size()) {
        Finish();
        return;
    }
    // Taken before it acts: the action may run a modal loop whose idle
    // time runs the steps after it.
    Step& step = steps_[next_];
    // The time is taken at the first failed check and cleared when the condition holds, so each
    // step has the whole of kStepLimitMs to itself. A step without a condition runs at once.
    if (step.ready && !step.ready()) {
        const auto now = std::chrono::steady_clock::now();
        if (!waitingSince_) {
            waitingSince_ = now;
        } else if (now - *waitingSince_ > std::chrono::milliseconds(kStepLimitMs)) {
            // What it waits for will not come (a hung run ends, not hangs).
            Journal("gave up waiting for " + step.description);
            Finish();
            return;
        }
        // Asks for another idle event, which makes the condition a poll; otherwise it would be
        // looked at again only after some unrelated event.
        event.RequestMore();
        return;
    }
    waitingSince_.reset();
    ++next_;
    // The text and the action are copied out of the queue before anything runs: a nested OnIdle
    // can reach Finish, whose push_back may move steps_ and leave `step` pointing at nothing.
    const std::string description = step.description;
    if (step.act) {
        std::function<void()> act = step.act;
        act();
    }
    WritePane();
    // Written when the action returns, so nested steps come first: a "closeviewer" run in the
    // viewer's loop is journaled before the "viewerwindow" step that opened it.
    Journal("done " + description);
    event.RequestMore();
}

// Sets finished_ before closing, as the close may run idle time. With a debugger still running it
// instead stops it, queues one more entry and clears finished_; once the queue has been played to
// its end, that entry is next, and Finish is reached again after it.
void ScriptedRun::Finish() {
    finished_ = true;
    WritePane();
    cbDebuggerPlugin* debugger = Manager::Get()->GetDebuggerManager()->GetActiveDebugger();
    if (config_.quitAfter && debugger != nullptr && debugger->IsRunning()) {
        // Code::Blocks would ask whether to stop it: stopped first, the
        // close follows once it has.
        Journal("stopping the debugger");
        debugger->Stop();
        // The condition alone does the work here: OnIdle accepts an entry without an action and
        // simply moves on when the debugger has ended.
        steps_.push_back(
            {"debugger stopped", [debugger] { return !debugger->IsRunning(); }, nullptr});
        finished_ = false;
        return;
    }
    if (config_.quitAfter) {
        Journal("closing");
        // As the user's File > Quit: the plugins are released, exit code 0.
        Manager::Get()->GetAppFrame()->Close();
    }
}

// The file is rewritten whole each time, so it holds the pane as of the last finished step and not
// a sum of all states. Binary mode leaves the line ends as they are written.
void ScriptedRun::WritePane() {
    CbSession* session = plugin_.Session();
    if (config_.paneFile.empty() || session == nullptr) {
        return;
    }
    std::ofstream pane(config_.paneFile, std::ios::trunc | std::ios::binary);
    for (const std::string& line : session->Feed().Lines()) {
        pane << line << '\n';
    }
}

// Only queues; nothing is run here. The text is cut at the first '=', so "type=a = b" has the name
// "type" and the argument "a = b". Step names match in either case, while arguments keep theirs.
// Many steps become two entries, one that acts and one that waits for the effect, and a name that
// matches no step is taken as an add-in command.
void ScriptedRun::Plan(const std::string& text) {
    const std::size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    const std::string arg = equals == std::string::npos ? "" : text.substr(equals + 1);
    const std::string lower = qm::platform::AsciiLower(name);
    if (lower == "open") {
        // Text that is not a number gives row 0, which no list has.
        const std::size_t row = static_cast<std::size_t>(std::strtoul(arg.c_str(), nullptr, 10));
        // Shared by both entries: the first fills it when it runs, the second reads it later,
        // after this function has returned.
        auto target = std::make_shared<std::optional<gui::OutputLocation>>();
        steps_.push_back({text, nullptr, [this, row, target] {
                              MacroLog* log = plugin_.Log();
                              // Rows count from 1 in the step and from 0 in the log: "open=3"
                              // reads Lines()[2]. A row out of range or one that names no location
                              // leaves the target empty.
                              if (log != nullptr && row >= 1 && row <= log->Lines().size()) {
                                  *target = gui::ParseOutputLine(log->Lines()[row - 1]);
                              }
                              // Row 0 wraps to the largest size_t here, which DoubleClickRow turns
                              // away by its bounds test.
                              DoubleClickRow(row - 1);
                          }});
        steps_.push_back(
            {"opened",
             [target] {
                 if (!*target) {
                     return true;  // nothing to wait for
                 }
                 cbEditor* editor = Manager::Get()->GetEditorManager()->GetBuiltinActiveEditor();
                 if (editor == nullptr) {
                     return false;
                 }
                 cbStyledTextCtrl* control = editor->GetControl();
                 // The control counts lines from 0, the parsed location from 1.
                 const int line = control->LineFromPosition(control->GetCurrentPos()) + 1;
                 return SamePath(EditorPath(*editor), (*target)->path) && line == (*target)->line;
             },
             [this, target] {
                 if (*target) {
                     Journal("opened " + (*target)->path + "(" + std::to_string((*target)->line) +
                             ")");
                 } else {
                     Journal("opened nothing");
                 }
             }});
        return;
    }
    if (lower == "type") {
        // Puts the argument as a line of its own above the caret's line. AddText leaves the caret
        // behind the new text, so several "type" steps in a row add their lines in the order
        // given.
        steps_.push_back({text, nullptr, [arg] {
                              cbEditor* editor =
                                  Manager::Get()->GetEditorManager()->GetBuiltinActiveEditor();
                              if (editor == nullptr) {
                                  return;
                              }
                              cbStyledTextCtrl* control = editor->GetControl();
                              const int line = control->LineFromPosition(control->GetCurrentPos());
                              control->GotoPos(control->PositionFromLine(line));
                              // Follows the document's own line ends, so a CRLF file does not get
                              // a mixed one.
                              const wxString eol =
                                  control->GetEOLMode() == wxSCI_EOL_CRLF ? "\r\n" : "\n";
                              control->AddText(wxString::FromUTF8(arg.c_str()) + eol);
                          }});
        return;
    }
    if (lower == "save") {
        steps_.push_back({text, nullptr, [] { Manager::Get()->GetEditorManager()->SaveActive(); }});
        return;
    }
    if (lower == "keyword") {
        // The sheet is up only while the command that opened it is still in its modal loop, so
        // this runs from that loop's idle time. OnIdle checks the condition and acts directly
        // after it, which is why the action uses the dialog without a null test.
        steps_.push_back({text, [] { return ShownOptionSheet() != nullptr; },
                          [arg] {
                              auto* shown = ShownModelDialog(kSheetCaption);
                              const qm::platform::HWND sheet = shown->Model();
                              qm::platform::UserSelectPage(sheet, kKeywordsPage);
                              qm::platform::PropertySheet* model =
                                  qm::platform::PropertySheet::FromHandle(sheet);
                              qm::platform::PropertyPage* page =
                                  model != nullptr ? model->GetPage(kKeywordsPage) : nullptr;
                              if (page == nullptr) {
                                  return;
                              }
                              qm::platform::UserType(page->Handle(), kKeywordEdit, arg);
                              qm::platform::UserClick(page->Handle(), kApply);
                              // The widgets show it now, as after a user's own input.
                              qm::platform::wx::WxBackend::Current()->SyncAll();
                          }});
        return;
    }
    if (lower == "ok") {
        // The click ends the sheet, and the command that opened it can then return and journal its
        // own end.
        steps_.push_back(
            {text, [] { return ShownOptionSheet() != nullptr; },
             [] { qm::platform::UserClick(ShownModelDialog(kSheetCaption)->Model(), kIdOk); }});
        return;
    }
    if (lower == "debug") {
        const std::size_t at = arg.rfind('@');
        const std::size_t colon = arg.rfind(':');
        const std::string program = arg.substr(0, at);
        const std::string file =
            at == std::string::npos || colon < at ? "" : arg.substr(at + 1, colon - at - 1);
        const int line = file.empty() ? 0 : std::atoi(arg.c_str() + colon + 1);
        steps_.push_back(
            {text, nullptr, [this, program, file, line] { StartDebugging(program, file, line); }});
        // Asks the plugin's own debugger object and not Code::Blocks: it must be connected and
        // report state 1. If starting failed and nothing is stopped, this waits out the step
        // limit, and the run ends there.
        steps_.push_back({"stopped",
                          [this] {
                              CbDebugger* debugger = plugin_.Debugger();
                              std::int32_t state = 0;
                              return debugger != nullptr && debugger->Connected() &&
                                     debugger->State(&state) == qm::platform::S_OK && state == 1;
                          },
                          [this] { Journal("stopped"); }});
        return;
    }
    if (lower == "viewer") {
        // "viewer=v@/t/rows.txt" lists v and writes the rows to that file; without the '@' the
        // rows go to no file.
        const std::size_t at = arg.find('@');
        const std::string variable = arg.substr(0, at);
        const std::string rows = at == std::string::npos ? "" : arg.substr(at + 1);
        steps_.push_back({text, nullptr, [this, variable, rows] { RunViewer(variable, rows); }});
        return;
    }
    if (lower == "viewerwindow") {
        // This action returns only when the viewer closes. The entries after it run meanwhile in
        // the viewer's loop, so a later step such as "closeviewer" is what lets it end.
        steps_.push_back({text, nullptr, [this, arg] { ShowViewer(arg); }});
        // The viewer has chosen the name's kind: its range is open.
        steps_.push_back({"viewer window kind",
                          [] {
                              const qm::platform::HWND viewer = IdleViewer();
                              return viewer && qm::platform::IsWindowEnabled(
                                                   qm::platform::GetDlgItem(viewer, Viewer::kTo));
                          },
                          [] { qm::platform::UserClick(IdleViewer(), Viewer::kEvaluate); }});
        // A listing counts as done when no walk runs and at least one row is there; the row count
        // alone would already be met in the middle of a walk.
        steps_.push_back({"viewer window listed",
                          [] {
                              const qm::platform::HWND viewer = IdleViewer();
                              return viewer && ViewerRows(viewer) > 0;
                          },
                          [this, arg] {
                              Journal("viewer window " + arg + " rows " +
                                      std::to_string(ViewerRows(IdleViewer())));
                          }});
        return;
    }
    if (lower == "closeviewer") {
        // Waits for the walk to end, so the window is not cancelled while it is still listing.
        steps_.push_back({text, [] { return static_cast<bool>(IdleViewer()); },
                          [] { qm::platform::UserClick(IdleViewer(), qm::platform::IDCANCEL); }});
        return;
    }
    if (lower == "log") {
        steps_.push_back({text, nullptr, [this] { plugin_.ShowLog(); }});
        return;
    }
    if (lower == "events") {
        steps_.push_back({text, nullptr, [this] { WatchEvents(); }});
        return;
    }
    if (lower == "new") {
        steps_.push_back({text, nullptr, [] {
                              // Empty, it holds nothing to lose: the close asks nothing.
                              if (cbEditor* editor = Manager::Get()->GetEditorManager()->New()) {
                                  editor->SetModified(false);
                              }
                          }});
        return;
    }
    if (lower == "build") {
        // The count is taken when the step runs, not when it is planned, so earlier builds do not
        // satisfy it. It is also taken before StartBuild, which raises the count itself when there
        // is nothing to build.
        auto before = std::make_shared<int>(0);
        steps_.push_back({text, nullptr, [this, before] {
                              *before = builds_;
                              StartBuild();
                          }});
        steps_.push_back({"build finished", [this, before] { return builds_ > *before; }, nullptr});
        return;
    }
    if (lower == "shot") {
        // Once the log shows all the pane holds and the add-in's splash
        // (which stays on top a moment) has gone, every window drawn anew.
        auto repaint = std::make_shared<RepaintWatch>();
        // The watch is shared by two entries: this one asks for the frames, the next waits until
        // they are drawn. The drawing needs the event loop, so both cannot happen in one action.
        steps_.push_back({text,
                          [this] {
                              CbSession* session = plugin_.Session();
                              return (session == nullptr || !session->Feed().Pending()) &&
                                     !SplashShown();
                          },
                          [repaint] { repaint->Request(); }});
        steps_.push_back({"shot drawn", [repaint] { return repaint->Painted(); },
                          [this, arg, repaint] {
                              // The area is the main frame's rectangle on the screen, so a dialog
                              // lying over it is in the picture too.
                              wxWindow* window = Manager::Get()->GetAppFrame();
                              Journal(SaveShot(*window, arg) ? "shot " + arg
                                                             : "shot failed " + arg);
                          }});
        return;
    }
    steps_.push_back({text, nullptr, [this, name, arg] { RunAddInCommand(name, arg); }});
}

// Looks the command up, runs it, and for the two that open the listing popup also picks the entry
// and waits for the listing to end. Each way out after the session test leaves a line in the
// journal.
void ScriptedRun::RunAddInCommand(const std::string& name, const std::string& item) {
    CbSession* session = plugin_.Session();
    if (session == nullptr) {
        return;
    }
    // By its method's name, or by its button's first word.
    const std::string wanted = qm::platform::AsciiLower(name);
    std::u16string method;
    for (const auto& command : session->App().Commands().Commands()) {
        // With a button text of "Find Next" the step "find" matches; a text without a space is
        // compared whole. The first command that fits, by name or by button, is taken.
        const std::string button =
            qm::platform::AsciiLower(qm::platform::Utf16ToUtf8(command.buttonText));
        if (qm::platform::AsciiLower(qm::platform::Utf16ToUtf8(command.name)) == wanted ||
            button.substr(0, button.find(' ')) == wanted) {
            method = command.name;
            break;
        }
    }
    if (method.empty()) {
        Journal("no such command " + name);
        return;
    }
    // Only these two need the popup answered and a listing awaited; the others are done when Run
    // returns.
    const bool lists = method == u"QuillmarkCommandMethod" || method == u"ReparseWorkspace";
    if (!lists) {
        // Its windows are real ones the user (or a later step) answers.
        const qm::platform::HRESULT result = session->Run(method, 0, 0);
        Journal("ran " + name + (qm::platform::SUCCEEDED(result) ? "" : " (failed)"));
        return;
    }
    // The popup is answered as the user would pick the item.
    const std::string choice = item.empty() ? kShowAll : item;
    // Tells a popup that held the wanted entry from one that did not, or that never came.
    bool offered = false;
    // Stays in force until this function returns, so it covers each Run below. Requests other than
    // popup menus are left unanswered by it.
    qm::platform::ScopedModalHook hook([&](qm::platform::ModalRequest& request) {
        if (request.kind != qm::platform::ModalKind::PopupMenu || request.menu == nullptr) {
            return;
        }
        for (const auto& entry : request.menu->Items()) {
            if ((entry.flags & qm::platform::MF_SEPARATOR) == 0 && entry.text == choice) {
                request.answer = static_cast<int>(entry.id);
                offered = true;
            }
        }
    });
    if (method == u"ReparseWorkspace") {
        // The result is not looked at: whatever the reparse gives, the listing command decides
        // what is journaled.
        session->Run(method, 0, 0);
        method = u"QuillmarkCommandMethod";  // then View, as the command line's reparse
    }
    const wxPoint pointer = wxGetMousePosition();
    // Both are needed: without a picked entry no end message would come, and the loop below would
    // wait out its whole limit.
    if (session->Run(method, pointer.x, pointer.y) != qm::platform::S_OK || !offered) {
        Journal("ran " + name + " (no listing)");
        return;
    }
    // The add-in announces the listing's end to the IDE's main window; the
    // other messages of this thread go their way meanwhile.
    auto queue = qm::platform::MessageQueue::ForCurrentThread();
    const qm::platform::HWND main = session->App().Frame().main->Handle();
    // One deadline for the whole wait: the messages handled on the way do not extend it.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kListingLimitMs);
    for (;;) {
        // After 30000 ms of other messages, Get may wait 90000 ms more, not the full 120000.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        qm::platform::Message message;
        // The sign is tested before the cast: a negative rest would become a huge unsigned wait.
        if (left.count() <= 0 || !queue->Get(message, static_cast<std::uint32_t>(left.count()))) {
            Journal("ran " + name + " (listing did not end)");
            return;
        }
        // Only the announcement sent to the main window ends the wait. Any other message is
        // dispatched, which keeps the windows of this thread working during the listing.
        if (message.message == host::kViewEndedMessage && message.window == main) {
            Journal("listed " + std::to_string(message.wParam));
            return;
        }
        qm::platform::DispatchMessage(message);
    }
}

void ScriptedRun::StartDebugging(const std::string& program, const std::string& file, int line) {
    cbDebuggerPlugin* debugger = Manager::Get()->GetDebuggerManager()->GetActiveDebugger();
    // The run folder takes the project file, and without a source file there is no place for the
    // breakpoint, so nothing would bring the program to the stop that the next entry waits for.
    if (debugger == nullptr || plugin_.RunFolder().empty() || file.empty()) {
        Journal("cannot debug " + program);
        return;
    }
    // Code::Blocks debugs a project's target: one of the plugin's own
    // whose output is the program (a GUI one: no terminal to start), with
    // no sources to build.
    const std::filesystem::path cbp = plugin_.RunFolder() / "debugged.cbp";
    {
        // The inner block closes the stream, so the whole project is on disk before Code::Blocks
        // loads it.
        std::ofstream out(cbp, std::ios::trunc);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
               "<CodeBlocks_project_file>\n<FileVersion major=\"1\" minor=\"6\" />\n"
               "<Project>\n<Option title=\"debugged\" />\n<Build>\n"
               "<Target title=\"default\">\n<Option output=\""
            << program
            << "\" prefix_auto=\"0\" extension_auto=\"0\" />\n<Option type=\"0\" />\n"
               "<Option compiler=\"gcc\" />\n</Target>\n</Build>\n</Project>\n"
               "</CodeBlocks_project_file>\n";
    }
    // The second argument makes the project the active one, which is what the debugger starts.
    if (Manager::Get()->GetProjectManager()->LoadProject(wxString::FromUTF8(cbp.string().c_str()),
                                                         true) == nullptr) {
        Journal("cannot debug " + program + ": the project did not load");
        return;
    }
    debugger->AddBreakpoint(wxString::FromUTF8(file.c_str()), line - 1);  // lines from 0
    Journal(debugger->Debug(false) ? "debugging " + program : "cannot debug " + program);
}

// Lists a variable with nobody at the window: the driver answers the viewer's modal requests and
// collects the rows, so the step is complete when Run returns. ShowViewer is the counterpart that
// leaves the window to later steps.
void ScriptedRun::RunViewer(const std::string& name, const std::string& rowsFile) {
    CbSession* session = plugin_.Session();
    if (session == nullptr || plugin_.RunFolder().empty()) {
        return;
    }
    if (!SelectInScratch(name)) {
        Journal("viewer " + name + ": no editor");
        return;
    }
    stlview::ViewerRequest request;
    request.name = name;
    std::ostringstream rows;
    std::ostringstream errors;
    stlview::ViewerDriver driver(request, rows, errors, false, "");
    {
        // The hook refers to the local driver, and the inner block takes it away as soon as the
        // viewer is done.
        qm::platform::ScopedModalHook hook(
            [&](qm::platform::ModalRequest& modal) { driver.OnModal(modal); });
        session->Run(u"STLDebugerView", 0, 0);
    }
    if (!rowsFile.empty()) {
        // Written even when nothing was listed, so rows of an earlier run do not stay in the file.
        std::ofstream(rowsFile, std::ios::trunc | std::ios::binary) << rows.str();
    }
    const bool listed = driver.Result() == stlview::ViewerDriver::Outcome::Listed;
    Journal("viewer " + name + (listed ? " listed" : " not listed " + errors.str()));
}

// Makes the name the selected text of an editor by way of a small file in the run folder. False
// means that there is no folder or that the editor did not open.
bool ScriptedRun::SelectInScratch(const std::string& name) {
    if (plugin_.RunFolder().empty()) {
        return false;
    }
    // The viewer takes the selected text as its expression.
    const std::filesystem::path scratch = plugin_.RunFolder() / "expression.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // editor reads it.
    std::ofstream(scratch, std::ios::trunc) << name;
    EditorManager* editors = Manager::Get()->GetEditorManager();
    if (cbEditor* open = editors->GetBuiltinEditor(wxString::FromUTF8(scratch.string().c_str()))) {
        open->Close();  // read again: it holds this step's name
    }
    cbEditor* editor = editors->Open(wxString::FromUTF8(scratch.string().c_str()));
    if (editor == nullptr) {
        return false;
    }
    editor->Activate();
    editor->GetControl()->SelectAll();
    return true;
}

// Puts the caret on the name in the line where the debugger stands, without selecting it. False
// when nothing is stopped, the position is unknown, or the line does not hold the name; ShowViewer
// then falls back to the scratch file.
bool ScriptedRun::CaretOnStoppedName(const std::string& name) {
    cbDebuggerPlugin* debugger = Manager::Get()->GetDebuggerManager()->GetActiveDebugger();
    if (debugger == nullptr || !debugger->IsRunning() || !debugger->IsStopped()) {
        return false;
    }
    wxString file;
    int line = 0;  // from 1
    debugger->GetCurrentPosition(file, line);
    // Open is tried only with a file and a line from 1 up, since the position can come back empty.
    cbEditor* editor =
        file.empty() || line < 1 ? nullptr : Manager::Get()->GetEditorManager()->Open(file);
    if (editor == nullptr) {
        return false;
    }
    cbStyledTextCtrl* control = editor->GetControl();
    // Taken as UTF-8 because the control counts its positions in UTF-8 bytes.
    const std::string text(control->GetLine(line - 1).utf8_str());
    const int column = stlview::IdentifierColumn(text, name);
    if (column == 0) {
        return false;
    }
    editor->Activate();
    control->GotoPos(control->PositionFromLine(line - 1) + column - 1);
    return true;
}

void ScriptedRun::ShowViewer(const std::string& name) {
    CbSession* session = plugin_.Session();
    // The order matters: the scratch editor would take the focus from the source, so it is used
    // only when the caret could not be placed on the stopped line.
    if (session == nullptr || (!CaretOnStoppedName(name) && !SelectInScratch(name))) {
        Journal("viewer window " + name + ": no editor");
        return;
    }
    // No hook: the viewer is a real window, the next steps run in its loop.
    const qm::platform::HRESULT shown = session->Run(u"STLDebugerView", 0, 0);
    // Reached when the viewer's loop has ended, so this line follows those of the steps that ran
    // inside it.
    Journal("viewer window " + name + " closed" +
            (qm::platform::SUCCEEDED(shown) ? "" : " (failed)"));
}

void ScriptedRun::WatchEvents() {
    CbSession* session = plugin_.Session();
    if (session == nullptr || events_) {
        // A second "events" step changes nothing, so each event is journaled once.
        return;
    }
    events_ = qm::platform::ComObject<host::IApplicationEvents>::Make<EventJournal>(
        [this](const std::string& line) { Journal(line); });
    qm::platform::DWORD cookie = 0;
    if (session->App().Events().Advise(static_cast<qm::platform::IDispatch*>(events_.Get()),
                                       &cookie) != qm::platform::S_OK) {
        Journal("events not watched");
    }
}

void ScriptedRun::StartBuild() {
    cbCompilerPlugin* compiler = Manager::Get()->GetPluginManager()->GetFirstCompiler();
    // Without a compiler or an active project no finished event would come, so the count is raised
    // here and the waiting entry passes at once.
    if (compiler == nullptr || Manager::Get()->GetProjectManager()->GetActiveProject() == nullptr) {
        Journal("cannot build");
        ++builds_;  // nothing to wait for
        return;
    }
    // As Build > Build: the active project's active target (it goes on in
    // the background; its end is the compiler's finished event).
    compiler->Build();
}

// The row counts from 0. A row past the end, the wrapped one from "open=0" included, makes no
// click.
void ScriptedRun::DoubleClickRow(std::size_t row) {
    MacroLog* log = plugin_.Log();
    wxListCtrl* list = log != nullptr ? log->Control() : nullptr;
    if (list == nullptr || row >= log->Lines().size()) {
        return;
    }
    // The click goes by screen position, so the log has to be in front and the row scrolled into
    // view before its rectangle is read.
    plugin_.ShowLog();
    const long item = static_cast<long>(row);
    list->EnsureVisible(item);
    wxRect rect;
    list->GetItemRect(item, rect);
    // A point 20 pixels in from the row's left edge and halfway down it: for y 40 and height 18
    // that is 49, in the list's coordinates before they become the screen's.
    const wxPoint at = list->ClientToScreen(wxPoint(rect.x + 20, rect.y + rect.height / 2));
    // Through the X server, as the user's mouse.
    wxUIActionSimulator mouse;
    // The click lands wherever the pointer is, hence the move first. Its events are handled only
    // after this returns, which is why "open" has a second entry that waits for the editor.
    mouse.MouseMove(at);
    mouse.MouseDblClick();
}

}  // namespace qm::cbhost
