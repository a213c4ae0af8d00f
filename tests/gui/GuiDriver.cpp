#include "GuiDriver.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/time.h>
#include <wx/toplevel.h>

#include <cstdlib>
#include <filesystem>

#include "GtkInput.h"
#include "platform/wx/ModelDialog.h"
#include "platform/wx/ScreenShot.h"

namespace qm::gui::test {

Script::Script() : tick_(this) {
    // A step's act may run a modal loop until a later step ends it. GLib
    // does not dispatch a timer again inside its own callback, but wx's
    // idle handling is re-entered by a nested loop: the steps run from there.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!queued_) {
            queued_ = true;
            CallAfter([this] { Advance(); });
        }
    });
}

Script::~Script() {
    tick_.Stop();
}

Script& Script::Then(std::string what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back(Step{std::move(what), std::move(ready), std::move(act)});
    return *this;
}

void Script::Advance() {
    queued_ = false;
    if (loop_ == nullptr || exiting_) {
        return;
    }
    if (failed_) {
        Unwind();
        return;
    }
    // Re-entered from inside a step's modal loop: that loop's events drive
    // the next steps.
    while (next_ < steps_.size()) {
        Step& step = steps_[next_];
        waiting_ = step.what;
        if (!step.ready()) {
            if (wxGetLocalTimeMillis().GetValue() > deadline_) {
                failed_ = true;
                Unwind();
            }
            return;
        }
        ++next_;
        if (step.act) {
            step.act();
        }
    }
    waiting_.clear();
    exiting_ = true;
    loop_->ScheduleExit();
}

void Script::Unwind() {
    // GTK ends the innermost loop whichever is asked to end: the modal
    // dialogs end one a tick from the last opened, then the script's loop.
    wxDialog* innermost = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal()) {
            innermost = dialog;
        }
    }
    if (innermost != nullptr) {
        innermost->EndModal(wxID_CANCEL);
        return;
    }
    exiting_ = true;
    loop_->ScheduleExit();
}

bool Script::Run(int limitMs) {
    wxGUIEventLoop loop;
    loop_ = &loop;
    deadline_ = wxGetLocalTimeMillis().GetValue() + limitMs;
    tick_.Start(10);
    exiting_ = false;
    CallAfter([this] { Advance(); });
    loop.Run();
    tick_.Stop();
    loop_ = nullptr;
    return !failed_ && next_ == steps_.size();
}

void Settle() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (int round = 0; round < 50 && loop != nullptr && loop->Pending(); ++round) {
        loop->Dispatch();
    }
    // Widgets lay themselves out at idle time (a list control places its
    // rows there), and only then draws what they show.
    for (int round = 0; round < 10 && wxTheApp->ProcessIdle(); ++round) {
    }
    for (wxWindow* window : wxTopLevelWindows) {
        window->Update();
    }
}

platform::wx::ModelDialog* ShownDialog(const std::string& caption) {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<platform::wx::ModelDialog*>(window);
        auto model = dialog != nullptr ? dialog->Model().Lock() : nullptr;
        if (model && model->Text() == caption && dialog->IsShownOnScreen()) {
            return dialog;
        }
    }
    return nullptr;
}

namespace {

// Runs the loop until GTK has laid out and painted one frame of the
// window's top-level window: a widget's new state (a progress bar's fill)
// is placed and drawn only in a frame.
void PaintOneFrame(wxWindow* window) {
    constexpr int kLayoutAndPaint = (1 << 3) | (1 << 4);  // GDK_FRAME_CLOCK_PHASE_*
    using Callback = void (*)(void*, void*);
    auto gdkWindowOf = Gtk<void* (*)(void*)>("gtk_widget_get_window");
    auto clockOf = Gtk<void* (*)(void*)>("gdk_window_get_frame_clock");
    auto request = Gtk<void (*)(void*, int)>("gdk_frame_clock_request_phase");
    auto connect = Gtk<unsigned long (*)(void*, const char*, void (*)(), void*, void*, int)>(
        "g_signal_connect_data");
    auto disconnect = Gtk<void (*)(void*, unsigned long)>("g_signal_handler_disconnect");
    wxWindow* top = wxGetTopLevelParent(window);
    if (top == nullptr || top->m_widget == nullptr || gdkWindowOf == nullptr ||
        clockOf == nullptr || request == nullptr || connect == nullptr || disconnect == nullptr) {
        return;
    }
    void* gdkWindow = gdkWindowOf(top->m_widget);
    void* clock = gdkWindow != nullptr ? clockOf(gdkWindow) : nullptr;
    if (clock == nullptr) {
        return;
    }
    bool painted = false;
    Callback done = [](void*, void* data) { *static_cast<bool*>(data) = true; };
    const unsigned long handler =
        connect(clock, "after-paint", reinterpret_cast<void (*)()>(done), &painted, nullptr, 0);
    request(clock, kLayoutAndPaint);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (int round = 0; !painted && loop != nullptr && round < 1000; ++round) {
        loop->Dispatch();
    }
    disconnect(clock, handler);
}

}  // namespace

std::string ScreenshotPath(const std::string& name) {
    const char* chosen = std::getenv("QM_SCREENSHOT_DIR");
    std::filesystem::path dir = chosen != nullptr && *chosen != '\0' ? chosen : QM_SCREENSHOT_DIR;
    if (const char* manager = std::getenv("QM_TEST_WM"); manager != nullptr && *manager != '\0') {
        dir /= manager;
    }
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return (dir / name).string();
}

bool Screenshot(wxWindow* window, const std::string& path) {
    Settle();
    PaintOneFrame(window);
    return platform::wx::SaveScreenArea(window->GetScreenRect(), path);
}

}  // namespace qm::gui::test
