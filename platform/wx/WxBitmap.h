#pragma once

#include <wx/bitmap.h>

#include "platform/win/Bitmap.h"

namespace qm::platform::wx {

// A bitmap of the model as wx draws it; the image lists' magenta is the mask.
wxBitmap ToWxBitmap(const Bitmap& bitmap);
// Part of it: `width` pixels from column `x` (one glyph of a strip).
wxBitmap ToWxBitmap(const Bitmap& bitmap, int x, int width);
// A bitmap resource of the installed resource module; invalid when absent.
wxBitmap LoadResourceBitmap(int id);

}  // namespace qm::platform::wx
