#pragma once

#include "platform/win/Messages.h"

// Mouse messages: the point is in the LPARAM (MAKELPARAM(x, y)), the
// buttons held in the WPARAM.
namespace qm::platform {

inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr WPARAM MK_LBUTTON = 0x0001;

}  // namespace qm::platform
