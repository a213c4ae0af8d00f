#pragma once

#include "options/settings/SettingsSection.h"
#include "platform/win/Window.h"

namespace qm::options {

// Moves `window` to the section's saved left and top, then gives it the
// saved width and height unless both are 0; the z-order stays. A saved
// rectangle that lies wholly outside every screen (a monitor since
// removed) counts as none: the window goes to the top left of the screen
// with its own size.
void ApplyPlacement(SettingsSection& section, platform::HWND window);

// The section's saved rectangle becomes the window's screen rectangle.
void CapturePlacement(SettingsSection& section, platform::HWND window);

}  // namespace qm::options
