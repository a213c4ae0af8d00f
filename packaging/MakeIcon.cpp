// quillmark-icon SPLASH.xpm OUT.png X Y SIDE SIZE: the desktop program's
// icon, the square of SIDE pixels at X,Y of the splash bitmap (100) scaled
// to SIZE pixels (each a box average).
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "packaging/PngFile.h"
#include "platform/win/Bitmap.h"

// Cuts a square out of an XPM bitmap, scales it and writes it as a PNG file. The bitmap is parsed
// and the square checked against its bounds before any pixel is read; the scaled pixels then
// collect in an RgbaImage, which PngBytes encodes in one go. The exit code is 2 for a wrong
// argument count and 1 when reading, parsing, the bounds check or writing fails.
int main(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: quillmark-icon SPLASH.xpm OUT.png X Y SIDE SIZE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    qm::StatusOr<qm::platform::Bitmap> parsed = qm::platform::ParseXpm(text.str());
    if (!in || !parsed) {
        std::cerr << "quillmark-icon: " << argv[1] << ": "
                  << (in ? parsed.status().Message() : "cannot be read") << "\n";
        return 1;
    }
    const qm::platform::Bitmap& bitmap = *parsed;
    const int x0 = std::stoi(argv[3]);
    const int y0 = std::stoi(argv[4]);
    const int side = std::stoi(argv[5]);
    const int size = std::stoi(argv[6]);
    if (x0 < 0 || y0 < 0 || side <= 0 || size <= 0 || x0 + side > bitmap.width ||
        y0 + side > bitmap.height) {
        std::cerr << "quillmark-icon: the square lies outside the bitmap\n";
        return 1;
    }
    qm::packaging::RgbaImage icon;
    icon.width = icon.height = size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned sum[3] = {0, 0, 0};
            int count = 0;
            // Each target pixel averages its own box of source pixels: with SIDE 100 and SIZE 32,
            // row 1 covers source rows 3 to 5. When enlarging, a box can come out empty; `count ==
            // 0` here and the max below then still take one row and one column, so the division by
            // count is never by zero.
            for (int sy = y * side / size; sy < (y + 1) * side / size || count == 0; ++sy) {
                for (int sx = x * side / size;
                     sx < std::max((x + 1) * side / size, x * side / size + 1); ++sx) {
                    const qm::platform::COLORREF c = bitmap.At(x0 + sx, y0 + sy);
                    // A COLORREF holds red in its lowest byte, so the sums are already in the
                    // PNG's order of red, green, blue.
                    sum[0] += c & 0xFF;
                    sum[1] += (c >> 8) & 0xFF;
                    sum[2] += (c >> 16) & 0xFF;
                    ++count;
                }
            }
            for (unsigned channel : sum) {
                icon.pixels.push_back(
                    static_cast<std::uint8_t>(channel / static_cast<unsigned>(count)));
            }
            icon.pixels.push_back(0xFF);
        }
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << qm::packaging::PngBytes(icon);
    // Closing flushes the buffer, so a write that fails only then still shows in the test below.
    out.close();
    if (!out) {
        std::cerr << "quillmark-icon: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
