#pragma once

#include <string>

#include "platform/win/Font.h"

namespace qm::options {

// A font and its colour, stored as one line of text:
// "height,width,escapement,orientation,weight,italic,underline,strikeout,
// charset,outprecision,clipprecision,quality,pitchandfamily,face,colour".
// The default is Times New Roman, height -12, weight 400, proof quality,
// variable pitch and roman family, black.
class FontSetting {
public:
    FontSetting();
    // The default font with another face (cut to 31 characters).
    explicit FontSetting(const std::string& face);

    std::string ToDescription() const;
    // Replaces font and colour by those of `text`; missing or non-numeric
    // fields read as 0, a longer face is cut. Recreates the font.
    void FromDescription(const std::string& text);
    // The font dialog (screen fonts with effects, no owner) on the current
    // font and colour; OK replaces them, Cancel changes nothing.
    bool Choose();
    // A stored description: empty text gives the default font with an
    // empty face (the system picks one of that height and family).
    static FontSetting FromStored(const std::string& text);

    const platform::LOGFONT& LogFont() const { return logFont_; }
    platform::COLORREF Colour() const { return colour_; }
    const platform::HFONT& Font() const { return font_; }

private:
    void SetFace(const std::string& face);
    void Recreate();

    platform::LOGFONT logFont_;
    platform::COLORREF colour_ = 0;
    platform::HFONT font_;
};

}  // namespace qm::options
