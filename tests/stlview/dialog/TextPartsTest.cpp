/*
 * Runs SplitTextParts over a table of texts and limits with a part length of three.
 */
#include <gtest/gtest.h>

#include "stlview/dialog/TextParts.h"

namespace qm::stlview {
namespace {

// The limit applies first: "abcdefgh" with limit 4 becomes "abcd", then "abc" and "d". Lengths
// count characters, not bytes, so a part with a two-byte character holds four bytes.
TEST(TextPartsTest, CutsToTheLimitThenIntoParts) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t limit;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"empty", "", 10, {}},
        {"shorter than a part", "abc", 10, {"abc"}},
        {"exact parts", "abcdef", 10, {"abc", "def"}},
        {"limited", "abcdefgh", 4, {"abc", "d"}},
        {"limit zero", "abc", 0, {}},
        {"multibyte kept whole",
         "a\xC3\xA9"
         "bcd",
         10,
         {"a\xC3\xA9"
          "b",
          "cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitTextParts(c.text, c.limit, 3), c.parts);
    }
}

}  // namespace
}  // namespace qm::stlview
