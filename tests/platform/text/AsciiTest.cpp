/*
 * Pins the character helpers to ASCII: bytes from 0x80 up are neither case-folded, classified nor
 * trimmed, whatever they mean in Latin-1 or UTF-8.
 */
#include <gtest/gtest.h>

#include "platform/text/Ascii.h"

namespace qm::platform {
namespace {

TEST(Ascii, LowerCasesAndComparesAsciiLettersOnly) {
    // C3 89 is a capital E acute in UTF-8; its lower case would be C3 A9, yet both bytes must come
    // through untouched while the letters around them change.
    EXPECT_EQ(AsciiLower("C:\\Work\\CAF\xC3\x89.CPP"), "c:\\work\\caf\xC3\x89.cpp");
    EXPECT_EQ(AsciiUpper('q'), 'Q');
    EXPECT_EQ(AsciiUpper('\xE9'), '\xE9');
    EXPECT_TRUE(AsciiEqualsIgnoreCase(".CPP", ".cpp"));
    EXPECT_FALSE(AsciiEqualsIgnoreCase(".cp", ".cpp"));
    EXPECT_FALSE(AsciiEqualsIgnoreCase("\xC3\x89", "\xC3\xA9"));  // not ASCII: exact
}

TEST(Ascii, ClassifiesAsciiCharactersOnlyWhateverTheLocale) {
    // A Latin-1 locale calls 0xE9 a letter; a C identifier never has one.
    struct Case {
        char c;
        bool digit, hex, alpha, identifier;
    };
    // The underscore is the one character here that an identifier may hold without being a letter
    // or digit. 0xB2 is a superscript two in Latin-1 and must not pass as a digit.
    const Case cases[] = {
        {'0', true, true, false, true},       {'9', true, true, false, true},
        {'a', false, true, true, true},       {'F', false, true, true, true},
        {'g', false, false, true, true},      {'Z', false, false, true, true},
        {'_', false, false, false, true},     {' ', false, false, false, false},
        {'\xE9', false, false, false, false}, {'\xB2', false, false, false, false},
        {'/', false, false, false, false},    {':', false, false, false, false},
    };
    for (const Case& c : cases) {
        // Going through unsigned char makes the trace show 0xE9 as 233, not as a negative number
        // where char is signed.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.c)));
        EXPECT_EQ(IsAsciiDigit(c.c), c.digit);
        EXPECT_EQ(IsAsciiHexDigit(c.c), c.hex);
        EXPECT_EQ(IsAsciiAlpha(c.c), c.alpha);
        EXPECT_EQ(IsAsciiAlnum(c.c), c.alpha || c.digit);
        EXPECT_EQ(IsIdentifierChar(c.c), c.identifier);
    }
}

TEST(Ascii, TrimsAsciiWhiteSpaceOnly) {
    struct Case {
        std::string_view text, both, left, right;
    };
    // White space inside the text stays, as between a and b. Text of nothing but white space trims
    // to empty from either side.
    const Case cases[] = {
        {"", "", "", ""},
        {" \t\r\n\v\f", "", "", ""},
        {"\t a b \r", "a b", "a b \r", "\t a b"},
        {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},  // no-break space is not ASCII
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(AsciiTrim(c.text), c.both);
        EXPECT_EQ(AsciiTrimLeft(c.text), c.left);
        EXPECT_EQ(AsciiTrimRight(c.text), c.right);
    }
}

}  // namespace
}  // namespace qm::platform
