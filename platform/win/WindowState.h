#pragma once

#include "platform/win/Window.h"

// Showing windows and the active window of a thread.
namespace qm::platform {

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

// Shows or hides the window; true when it was visible before.
bool ShowWindow(HWND window, int command);
// True when the window and every window above it are visible.
bool IsWindowVisible(HWND window);

// The calling thread's active window (the IDE sets its main window); dead
// when none was set or the window is gone.
HWND GetActiveWindow();
// Returns the previous active window of the thread.
HWND SetActiveWindow(HWND window);

// The top-level window above `window`: the parent chain followed while the
// window exists, up to the window just below the desktop.
HWND GetTopLevelWindow(HWND window);

}  // namespace qm::platform
