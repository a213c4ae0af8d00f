#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

namespace qm::platform {

inline constexpr int LF_FACESIZE = 32;

// A logical font as the font dialog and CreateFontIndirect take it.
struct LOGFONT {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

// A created font. The headless model keeps the record; a front end maps it
// to a font it can render (face, height, weight, italic, underline,
// strike-out). Shared, so a window keeps the font it was given alive.
using HFONT = std::shared_ptr<const LOGFONT>;

inline HFONT CreateFontIndirect(const LOGFONT& font) {
    return std::make_shared<const LOGFONT>(font);
}

}  // namespace qm::platform
