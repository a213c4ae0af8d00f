/*
 * Copies model bitmaps pixel by pixel through a wxImage into wx bitmaps; resource loading and the
 * whole-bitmap overload both end in the strip overload, which checks the range.
 */
#include "platform/wx/WxBitmap.h"

#include <wx/image.h>

#include <string>

#include "platform/win/ResourceModule.h"

namespace qm::platform::wx {

namespace {
constexpr COLORREF kMask = RGB(255, 0, 255);
}

wxBitmap ToWxBitmap(const Bitmap& bitmap, int x, int width) {
    // A strip that leaves the bitmap gives an invalid wxBitmap, not a partial copy: in a bitmap 64
    // wide, x 48 with width 16 passes and x 49 does not.
    if (bitmap.width <= 0 || bitmap.height <= 0 || x < 0 || width <= 0 ||
        x + width > bitmap.width) {
        return wxBitmap();
    }
    wxImage image(width, bitmap.height);
    bool masked = false;
    for (int row = 0; row < bitmap.height; ++row) {
        for (int column = 0; column < width; ++column) {
            const COLORREF c = bitmap.At(x + column, row);
            masked = masked || c == kMask;
            // COLORREF keeps red in the low byte and blue in the third.
            image.SetRGB(column, row, static_cast<unsigned char>(c & 0xFF),
                         static_cast<unsigned char>((c >> 8) & 0xFF),
                         static_cast<unsigned char>((c >> 16) & 0xFF));
        }
    }
    // Without a magenta pixel no mask is set.
    if (masked) {
        image.SetMaskColour(255, 0, 255);
    }
    return wxBitmap(image);
}

wxBitmap ToWxBitmap(const Bitmap& bitmap) {
    return ToWxBitmap(bitmap, 0, bitmap.width);
}

wxBitmap LoadResourceBitmap(int id) {
    auto module = GetResourceModule();
    if (!module) {
        return wxBitmap();
    }
    StatusOr<HBITMAP> bitmap = module->LoadBitmap(id);
    return bitmap ? ToWxBitmap(**bitmap) : wxBitmap();
}

}  // namespace qm::platform::wx
