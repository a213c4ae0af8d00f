/*
 * Answers and changes window visibility, tracks the active window and finds a window's topmost
 * ancestor.
 */
#include "platform/win/WindowState.h"

namespace qm::platform {

namespace {
// Each thread has its own active window, held weakly.
thread_local HWND tlsActiveWindow;
}

bool ShowWindow(HWND window, int command) {
    auto target = window.Lock();
    if (!target) {
        return false;
    }
    bool was = target->Visible();
    target->SetVisible(command != SW_HIDE);
    // The result is the earlier visibility, so false does not mean failure.
    return was;
}

bool IsWindowVisible(HWND window) {
    // One hidden ancestor makes the window invisible. A dead handle skips the loop and fails the
    // final check.
    for (auto target = window.Lock(); target; target = target->Parent().Lock()) {
        if (!target->Visible()) {
            return false;
        }
    }
    return window.IsWindow();
}

HWND GetActiveWindow() {
    return tlsActiveWindow;
}

HWND SetActiveWindow(HWND window) {
    HWND previous = tlsActiveWindow;
    tlsActiveWindow = window;
    return previous;
}

HWND GetTopLevelWindow(HWND window) {
    HWND top = window;
    for (HWND parent = GetParent(top); parent.IsWindow(); parent = GetParent(top)) {
        top = parent;
    }
    return top;
}

}  // namespace qm::platform
