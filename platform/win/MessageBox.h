#pragma once

#include <string>

#include "platform/win/Messages.h"
#include "platform/win/Window.h"

namespace qm::platform {

// Buttons and icons beside the ones Messages.h already names.
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr int IDCANCEL = 2;

// Shows a message box and returns the button chosen. Headless, the box is
// written to standard error and answered with its default (OK, Cancel for
// OK/Cancel, No for Yes/No) at once, never blocking.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

}  // namespace qm::platform
