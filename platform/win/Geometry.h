#pragma once

#include "platform/win/Window.h"

// Showing and hiding windows.
namespace qm::platform {

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

// Returns whether the window was visible before.
bool ShowWindow(HWND window, int command);
// Visible itself and every parent visible.
bool IsWindowVisible(HWND window);

}  // namespace qm::platform
