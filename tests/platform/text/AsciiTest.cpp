/*
 * Pins the ASCII-only rule of these helpers: ASCII letters change case and ASCII white space is
 * trimmed, while bytes from 0x80 up pass through unchanged, whatever encoding they belong to.
 */
#include <gtest/gtest.h>

#include "platform/text/Ascii.h"

namespace qm::platform {
namespace {

TEST(Ascii, LowerCasesAndComparesAsciiLettersOnly) {
    EXPECT_EQ(AsciiLower("C:\\Work\\CAF\xC3\x89.CPP"), "c:\\work\\caf\xC3\x89.cpp");
    EXPECT_EQ(AsciiUpper('q'), 'Q');
    EXPECT_EQ(AsciiUpper('\xE9'), '\xE9');
    EXPECT_TRUE(AsciiEqualsIgnoreCase(".CPP", ".cpp"));
    EXPECT_FALSE(AsciiEqualsIgnoreCase(".cp", ".cpp"));
    EXPECT_FALSE(AsciiEqualsIgnoreCase("\xC3\x89", "\xC3\xA9"));  // not ASCII: exact
}

TEST(Ascii, TrimsAsciiWhiteSpaceOnly) {
    // Vertical tab and form feed count as white space too, and blanks between words stay, as in "a
    // b".
    struct Case {
        std::string_view text, both, left, right;
    };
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
