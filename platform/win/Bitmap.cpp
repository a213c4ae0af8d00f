/*
 * Turns the C-array text of an XPM image into a grid of colours, and treats such a grid as a strip
 * of equally wide images. The parser first collects the quoted strings, then reads them by
 * position: one header, the colours, the rows. Each string keeps its line number so that a failure
 * can point at it. An image list copies no pixels; it only computes columns in the shared bitmap.
 */
#include "platform/win/Bitmap.h"

#include <charconv>
#include <map>

namespace qm::platform {

namespace {

struct QuotedLine {
    std::string text;
    int line = 0;
};

// The quoted strings of the C array, with the line each starts on.
std::vector<QuotedLine> QuotedStrings(std::string_view text) {
    std::vector<QuotedLine> strings;
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
        } else if (text[i] == '"') {
            std::size_t end = text.find('"', i + 1);
            if (end == std::string_view::npos) {
                break;
            }
            strings.push_back(QuotedLine{std::string(text.substr(i + 1, end - i - 1)), line});
            // Continues after the closing quote, which would otherwise open the next string.
            i = end;
        }
    }
    return strings;
}

// Takes one number off the front of `rest`, so repeated calls read consecutive fields: "16 12 3 1"
// gives 16 and leaves " 12 3 1". Zero, negative and overflowing numbers are refused.
bool ReadInt(std::string_view& rest, int& value) {
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return ec == std::errc() && value > 0;
}

bool ReadColour(std::string_view entry, COLORREF& colour) {
    std::size_t c = entry.find(" c ");
    if (c == std::string_view::npos) {
        return false;
    }
    std::string_view value = entry.substr(c + 3);
    if (value == "None") {
        colour = RGB(255, 0, 255);
        return true;
    }
    unsigned rgb = 0;
    // The end pointer must reach the seventh character, because from_chars stops quietly at a bad
    // digit: "#12G456" is refused.
    if (value.size() != 7 || value[0] != '#' ||
        std::from_chars(value.data() + 1, value.data() + 7, rgb, 16).ptr != value.data() + 7) {
        return false;
    }
    // The casts keep the low byte: 0xFF8000 gives FF, 80 and 00.
    colour = RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
    return true;
}

}  // namespace

StatusOr<Bitmap> ParseXpm(std::string_view text) {
    auto strings = QuotedStrings(text);
    auto fail = [](int line, const std::string& why) {
        return Status::Error("line " + std::to_string(line) + ": " + why);
    };
    if (strings.empty()) {
        return fail(1, "no XPM header");
    }
    std::string_view header = strings[0].text;
    int width = 0, height = 0, colours = 0, perPixel = 0;
    if (!ReadInt(header, width) || !ReadInt(header, height) || !ReadInt(header, colours) ||
        !ReadInt(header, perPixel) || width > 4096 || height > 4096) {
        return fail(strings[0].line, "bad XPM header");
    }
    const std::size_t cpp = static_cast<std::size_t>(perPixel);
    // The exact count keeps every index below in range. With 2 colours and 16 rows there must be
    // 19 strings.
    if (strings.size() !=
        1 + static_cast<std::size_t>(colours) + static_cast<std::size_t>(height)) {
        return fail(strings[0].line, "expected " + std::to_string(colours) + " colours and " +
                                         std::to_string(height) + " rows");
    }
    std::map<std::string, COLORREF> palette;
    for (int i = 1; i <= colours; ++i) {
        const auto& entry = strings[static_cast<std::size_t>(i)];
        COLORREF colour = 0;
        // The length is tested first, since substr throws when it starts past the end.
        if (entry.text.size() < cpp ||
            !ReadColour(std::string_view(entry.text).substr(cpp), colour)) {
            return fail(entry.line, "bad colour \"" + entry.text + "\"");
        }
        // A key listed twice keeps its last colour.
        palette[entry.text.substr(0, cpp)] = colour;
    }
    Bitmap result;
    result.width = width;
    result.height = height;
    for (int y = 0; y < height; ++y) {
        const auto& row = strings[static_cast<std::size_t>(1 + colours + y)];
        if (row.text.size() != cpp * static_cast<std::size_t>(width)) {
            return fail(row.line, "row is not " + std::to_string(width) + " pixels wide");
        }
        for (int x = 0; x < width; ++x) {
            auto found = palette.find(row.text.substr(cpp * static_cast<std::size_t>(x), cpp));
            if (found == palette.end()) {
                return fail(row.line, "pixel of no colour");
            }
            // Pixels go in row by row, the order Bitmap::At computes its index from.
            result.pixels.push_back(found->second);
        }
    }
    return result;
}

ImageList::ImageList(HBITMAP bitmap, int width, int grow, COLORREF mask)
    : bitmap_(std::move(bitmap)), width_(width), grow_(grow), mask_(mask) {}

int ImageList::GetImageCount() const {
    // A remainder too narrow for a whole image is not counted: 70 pixels at width 16 make 4
    // images.
    return bitmap_ && width_ > 0 ? bitmap_->width / width_ : 0;
}

bool ImageList::IsOpaque(int index, int x, int y) const {
    // A missing bitmap has a count of 0, so the index test returns before the height is read
    // through the null pointer.
    if (index < 0 || index >= GetImageCount() || x < 0 || x >= width_ || y < 0 ||
        y >= bitmap_->height) {
        return false;
    }
    return bitmap_->At(index * width_ + x, y) != mask_;
}

}  // namespace qm::platform
