#pragma once

#include <string>

#include "platform/win/Messages.h"
#include "platform/win/Window.h"

namespace qm::platform {

// Styles and answers Messages.h does not already give.
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONMASK = 0x000000F0;

// Shows a message box through the modal hook and returns the button that
// closed it. Without a hook it answers its default (Cancel for OK/Cancel,
// No for Yes/No, OK for OK alone), is written to the modal log and never
// blocks. A hook's answer that is not one of the box's buttons counts as
// the default. Any thread may call it.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

}  // namespace qm::platform
