/*
 * Turns a model font description into a wxFont and compares two descriptions field by field.
 */
#include "platform/wx/WxFont.h"

#include <cstdlib>
#include <cstring>

namespace qm::platform::wx {

wxFont ToWxFont(const LOGFONT& font) {
    // The sign of the height is dropped and pixels at 96 per inch become points: -16 gives 12.0.
    // Height 0 gives 9 points.
    const double points = font.lfHeight == 0 ? 9.0 : std::abs(font.lfHeight) * 72.0 / 96.0;
    wxFontInfo info(points);
    info.FaceName(wxString::FromUTF8(font.lfFaceName))
        .Bold(font.lfWeight >= 600)
        .Italic(font.lfItalic != 0)
        .Underlined(font.lfUnderline != 0)
        .Strikethrough(font.lfStrikeOut != 0);
    return wxFont(info);
}

bool SameFont(const LOGFONT& a, const LOGFONT& b) {
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

}  // namespace qm::platform::wx
