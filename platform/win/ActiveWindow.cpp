/*
 * Keeps one active window per thread, so a window set on one thread is not seen by another, and
 * climbs parent chains to a top-level window.
 */
#include "platform/win/ActiveWindow.h"

namespace qm::platform {

namespace {
thread_local HWND tlsActiveWindow;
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
