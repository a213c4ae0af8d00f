/*
 * Holds a font description and a colour, with the font handle made from the description, and
 * converts description and colour to and from a line of text. SetFace changes only the
 * description, so whatever alters logFont_ ends with Recreate to keep font_ matching.
 * FromDescription takes the fields in the order ToDescription writes them. FromStored is the way
 * in for saved text, as it treats empty text separately.
 */
#include "options/placement/FontSetting.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/win/CommonDialogs.h"

namespace qm::options {

namespace {

// Like atol: leading blanks, a sign, digits; anything else ends the
// number, no digits is 0. Saturates instead of overflowing.
long long ReadNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    constexpr long long kLimit = 1LL << 40;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Below 2^40 another digit still fits easily in a long long; from there on the value is
        // held at 2^40, which is beyond int, so ReadInt still clamps it.
        value = value < kLimit ? value * 10 + (text[i] - '0') : kLimit;
    }
    return negative ? -value : value;
}

int ReadInt(std::string_view text) {
    long long value = ReadNumber(text);
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

platform::BYTE ReadByte(std::string_view text) {
    // The cast keeps the low eight bits: 256 becomes 0 and -1 becomes 255.
    return static_cast<platform::BYTE>(ReadInt(text));
}

}  // namespace

FontSetting::FontSetting() {
    logFont_.lfHeight = -12;
    logFont_.lfWeight = 400;
    logFont_.lfQuality = 2;
    logFont_.lfPitchAndFamily = 0x12;
    SetFace("Times New Roman");
    Recreate();
}

FontSetting::FontSetting(const std::string& face) : FontSetting() {
    SetFace(face);
    Recreate();
}

void FontSetting::SetFace(const std::string& face) {
    // string::copy writes no terminator; clearing the whole array and copying one character less
    // than its size leaves a zero at the end.
    std::memset(logFont_.lfFaceName, 0, sizeof logFont_.lfFaceName);
    face.copy(logFont_.lfFaceName, platform::LF_FACESIZE - 1);
}

void FontSetting::Recreate() {
    font_ = platform::CreateFontIndirect(logFont_);
}

std::string FontSetting::ToDescription() const {
    const platform::LOGFONT& f = logFont_;
    char text[256];
    // The longest line fits: five ints of 11 characters, eight bytes of 3, a face of 31, a colour
    // of 10 and 14 commas make 134.
    std::snprintf(text, sizeof text, "%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%s,%u", f.lfHeight,
                  f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight, f.lfItalic, f.lfUnderline,
                  f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,
                  f.lfPitchAndFamily, f.lfFaceName, colour_);
    return text;
}

void FontSetting::FromDescription(const std::string& text) {
    std::string_view rest = text;
    // The text before the next comma; without a comma the field is empty
    // and the rest stays for the next field.
    auto field = [&rest]() {
        std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            return std::string_view();
        }
        std::string_view value = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
        return value;
    };
    platform::LOGFONT f;
    // Each call to field() uses up one field, so the order of these statements is the order of the
    // format.
    f.lfHeight = ReadInt(field());
    f.lfWidth = ReadInt(field());
    f.lfEscapement = ReadInt(field());
    f.lfOrientation = ReadInt(field());
    f.lfWeight = ReadInt(field());
    f.lfItalic = ReadByte(field());
    f.lfUnderline = ReadByte(field());
    f.lfStrikeOut = ReadByte(field());
    f.lfCharSet = ReadByte(field());
    f.lfOutPrecision = ReadByte(field());
    f.lfClipPrecision = ReadByte(field());
    f.lfQuality = ReadByte(field());
    f.lfPitchAndFamily = ReadByte(field());
    std::string_view face = field();
    logFont_ = f;
    SetFace(std::string(face.substr(0, face.find('\0'))));
    // The colour is the last field, with no comma after it, so it is what remains. ReadNumber is
    // used because ReadInt would clamp unsigned values above the int maximum.
    colour_ = static_cast<platform::COLORREF>(ReadNumber(rest));
    Recreate();
}

bool FontSetting::Choose() {
    // The dialog works on a copy, so Cancel leaves the font, its colour and its handle as they
    // were.
    platform::LOGFONT chosen = logFont_;
    platform::CHOOSEFONT request;
    request.lpLogFont = &chosen;
    request.Flags =
        platform::CF_SCREENFONTS | platform::CF_EFFECTS | platform::CF_INITTOLOGFONTSTRUCT;
    request.rgbColors = colour_;
    if (!platform::ChooseFont(request)) {
        return false;
    }
    logFont_ = chosen;
    colour_ = request.rgbColors;
    Recreate();
    return true;
}

FontSetting FontSetting::FromStored(const std::string& text) {
    if (text.empty()) {
        // FromDescription would read empty text as zeros throughout and lose the default height of
        // -12 and weight of 400.
        return FontSetting(std::string());
    }
    FontSetting font;
    font.FromDescription(text);
    return font;
}

}  // namespace qm::options
