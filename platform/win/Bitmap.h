#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status/Status.h"
#include "platform/win/WinTypes.h"

namespace qm::platform {

// A bitmap resource: width, height and one colour per pixel, row by row.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};
using HBITMAP = std::shared_ptr<const Bitmap>;

// Reads an XPM image (the C-array text form) with "#RRGGBB" colours; a
// transparent ("None") pixel reads as magenta, the transparent colour of
// our image lists. A failure's reason reads "line N: ...".
StatusOr<Bitmap> ParseXpm(std::string_view text);

// An image list cut from a bitmap into images `width` pixels wide, with the
// colour drawn transparent.
class ImageList {
public:
    ImageList(HBITMAP bitmap, int width, int grow, COLORREF mask);

    int GetImageCount() const;
    int ImageWidth() const { return width_; }
    int Grow() const { return grow_; }
    COLORREF MaskColour() const { return mask_; }
    const HBITMAP& Source() const { return bitmap_; }
    // True when pixel (x, y) of image `index` is drawn (not the mask colour).
    bool IsOpaque(int index, int x, int y) const;

private:
    HBITMAP bitmap_;
    int width_;
    int grow_;
    COLORREF mask_;
};

}  // namespace qm::platform
