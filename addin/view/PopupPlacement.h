#pragma once

#include "platform/win/WinTypes.h"
#include "platform/win/Window.h"

namespace qm::addin {

// Where the View popup opens for a toolbar (or menu) with screen rectangle
// `bar`: below a wide bar, beside a tall one, and at the screen's edge when
// the bar touches it.
platform::POINT PopupOrigin(const platform::RECT& bar);

// The deepest visible window below `root` (or `root` itself) whose screen
// rectangle holds `point`; dead when none does.
platform::HWND WindowUnderPoint(const platform::HWND& root, platform::POINT point);

}  // namespace qm::addin
