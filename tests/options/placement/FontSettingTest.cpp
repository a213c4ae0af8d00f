/*
 * Exercises FontSetting's conversion between a font with its colour and one line of
 * comma-separated text, and the dialog that edits it. A description holds thirteen numbers, the
 * face name and then the colour, so the tests can compare whole lines. A modal hook answers the
 * dialog in the user's place.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "options/placement/FontSetting.h"
#include "platform/win/Messages.h"
#include "platform/win/ModalHook.h"

namespace qm::options {
namespace {

constexpr const char* kDefault = "-12,0,0,0,400,0,0,0,0,0,0,2,18,Times New Roman,0";

// Compares raw bytes, so characters left in lfFaceName behind the terminator count as a difference
// even when both names read the same.
bool SameFont(const platform::LOGFONT& a, const platform::LOGFONT& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(FontSettingTest, TheDefaultFontsDescriptionAndBack) {
    FontSetting font;
    EXPECT_EQ(font.ToDescription(), kDefault);
    // Starts from another face, so the comparison passes only if FromDescription replaces it.
    FontSetting read("Arial");
    read.FromDescription(kDefault);
    EXPECT_TRUE(SameFont(read.LogFont(), font.LogFont()));
    EXPECT_EQ(read.Colour(), 0u);
    ASSERT_TRUE(read.Font());
    EXPECT_STREQ(read.Font()->lfFaceName, "Times New Roman");
}

TEST(FontSettingTest, DescriptionsReadFieldByField) {
    struct Case {
        const char* name;
        const char* text;
        const char* description;
    };
    // The numbers after the weight are kept as bytes: 257 becomes 1 and -1 becomes 255. The face
    // holds 31 characters and a terminator, so the 36 given are cut after "01234". The colour is
    // read up to the first character that is no digit, which turns "42,junk" into 42.
    const Case cases[] = {
        {"empty: a zero font", "", "0,0,0,0,0,0,0,0,0,0,0,0,0,,0"},
        {"bytes cut", "-8,1,2,3,700,257,1,-1,0,0,0,0,0,Courier,255",
         "-8,1,2,3,700,1,1,255,0,0,0,0,0,Courier,255"},
        {"not numbers", "x,,7y,,,,,,,,,,,Face,z", "0,0,7,0,0,0,0,0,0,0,0,0,0,Face,0"},
        // Without a comma a field is empty and the rest waits: it ends as the colour.
        {"missing fields", "-10,0,7", "-10,0,0,0,0,0,0,0,0,0,0,0,0,,7"},
        {"long face", "0,0,0,0,0,0,0,0,0,0,0,0,0,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,16711680",
         "0,0,0,0,0,0,0,0,0,0,0,0,0,ABCDEFGHIJKLMNOPQRSTUVWXYZ01234,16711680"},
        {"colour is the rest", "1,2,3,4,5,6,7,8,9,10,11,12,13,F,42,junk",
         "1,2,3,4,5,6,7,8,9,10,11,12,13,F,42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontSetting font;
        font.FromDescription(c.text);
        EXPECT_EQ(font.ToDescription(), c.description);
    }
}

TEST(FontSettingTest, AStoredTextOrNoneMakesTheFont) {
    // With no stored text the default numbers stay and only the face is blank, whereas
    // FromDescription on an empty text sets every number to zero.
    FontSetting none = FontSetting::FromStored("");
    EXPECT_EQ(none.ToDescription(), "-12,0,0,0,400,0,0,0,0,0,0,2,18,,0");
    FontSetting stored = FontSetting::FromStored("-20,0,0,0,700,1,0,0,0,0,0,2,18,Arial,255");
    EXPECT_EQ(stored.LogFont().lfWeight, 700);
    EXPECT_STREQ(stored.LogFont().lfFaceName, "Arial");
    EXPECT_EQ(stored.Colour(), 255u);
}

TEST(FontSettingTest, ChooseChangesTheFontOnlyOnOk) {
    int answer = platform::IDCANCEL;
    // The hook edits the request's font and colour before either answer, so the cancelled round
    // proves that Choose discards those edits. It captures answer by reference, which lets the
    // second round return IDOK through the same hook.
    platform::ScopedModalHook hook([&](platform::ModalRequest& request) {
        ASSERT_EQ(request.kind, platform::ModalKind::FontDialog);
        EXPECT_FALSE(request.window);  // no owner
        std::strcpy(request.font->lfFaceName, "Courier New");
        request.font->lfItalic = 1;
        *request.colour = 0x0000FF;
        request.answer = answer;
    });
    FontSetting font;
    EXPECT_FALSE(font.Choose());
    EXPECT_EQ(font.ToDescription(), kDefault);
    answer = platform::IDOK;
    EXPECT_TRUE(font.Choose());
    EXPECT_EQ(font.ToDescription(), "-12,0,0,0,400,1,0,0,0,0,0,2,18,Courier New,255");
    EXPECT_STREQ(font.Font()->lfFaceName, "Courier New");
}

}  // namespace
}  // namespace qm::options
