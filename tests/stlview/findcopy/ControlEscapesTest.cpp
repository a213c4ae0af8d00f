/*
 * Checks that seven control characters become backslash escapes, while a backslash, the byte 1 and
 * empty text come back unchanged.
 */
#include <gtest/gtest.h>

#include "stlview/findcopy/ControlEscapes.h"

namespace qm::stlview {
namespace {

TEST(ControlEscapesTest, EveryControlCharacterOfTheTableBecomesItsEscape) {
    EXPECT_EQ(EscapeControlCharacters("\a\b\f\n\r\t\v"), "\\a\\b\\f\\n\\r\\t\\v");
    EXPECT_EQ(EscapeControlCharacters("plain \\ text"), "plain \\ text");
    // Split literal: "\x01b" would read as one hex escape.
    EXPECT_EQ(EscapeControlCharacters(std::string("a\x01"
                                                  "b",
                                                  3)),
              "a\x01"
              "b");
    EXPECT_EQ(EscapeControlCharacters(""), "");
}

}  // namespace
}  // namespace qm::stlview
