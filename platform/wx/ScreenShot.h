#pragma once

#include <wx/gdicmn.h>

#include <string>

namespace qm::platform::wx {

// Saves as a PNG at `path` what the X server shows in `area` (screen
// coordinates), whatever toolkit drew it: GDK reads the pixels off the
// root window. False when GDK is not loaded or the grab or save fails.
bool SaveScreenArea(const wxRect& area, const std::string& path);

}  // namespace qm::platform::wx
