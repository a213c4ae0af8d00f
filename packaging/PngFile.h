#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::packaging {

// An RGBA image, row by row, four bytes a pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The image as a PNG file's bytes (deflate's stored blocks: an icon needs no
// compression, and no library is needed for it).
std::string PngBytes(const RgbaImage& image);

}  // namespace qm::packaging
