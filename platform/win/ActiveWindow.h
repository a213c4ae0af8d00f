#pragma once

#include "platform/win/Window.h"

// The active window of a thread, and the top-level window above a window.
namespace qm::platform {

// The calling thread's active window (the IDE sets its main window); dead
// when none was set or the window is gone.
HWND GetActiveWindow();
// Returns the previous active window of the thread.
HWND SetActiveWindow(HWND window);

// The top-level window above `window`: the parent chain followed while the
// window exists, up to the window just below the desktop.
HWND GetTopLevelWindow(HWND window);

}  // namespace qm::platform
