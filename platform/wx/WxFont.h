#pragma once

#include <wx/font.h>

#include "platform/win/Font.h"

namespace qm::platform::wx {

// A model font as the desktop draws it: the face, the height (negative:
// the characters' height in pixels at 96 dots per inch), bold from weight
// 600, italic, underline and strike-out.
wxFont ToWxFont(const LOGFONT& font);
// The two describe the same font.
bool SameFont(const LOGFONT& a, const LOGFONT& b);

}  // namespace qm::platform::wx
