/*
 * Checks the patterns that name numbered list entries, in both directions: MatchListKey takes the
 * number out of a key, and FormatListKey builds the key for a number. Both read the pattern by
 * scanf and printf rules, with %d for the number and %% for a percent sign.
 */
#include <gtest/gtest.h>

#include "options/settings/ListPattern.h"

namespace qm::options {
namespace {

TEST(ListPatternTest, MatchesLikeScanf) {
    struct Case {
        const char* pattern;
        const char* key;
        bool belongs;
        int number;
    };
    // Text after the number is ignored, a blank in the pattern matches any run of blanks or none,
    // and a number too large for int is held at 2147483647. A pattern without %d matches no key,
    // not even an identical one.
    const Case cases[] = {
        {"search\\search%d", "search\\search1", true, 1},
        {"search\\search%d", "search\\search12", true, 12},
        {"search\\search%d", "search\\search7tail", true, 7},
        {"search\\search%d", "search\\search-3", true, -3},
        {"search\\search%d", "search\\search 4", true, 4},
        {"search\\search%d", "search\\search007", true, 7},
        {"search\\search%d", "search\\search", false, 0},
        {"search\\search%d", "search\\searchx1", false, 0},
        {"search\\search%d", "search\\text1", false, 0},
        {"history\\history%d", "findhistory\\history1", false, 0},
        {"history\\history%d", "history\\history99999999999", true, 2147483647},
        {"a %d", "a    5", true, 5},
        {"a %d", "a5", true, 5},
        {"100%%\\n%d", "100%\\n2", true, 2},
        {"no number", "no number", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.key);
        int number = 0;
        EXPECT_EQ(MatchListKey(c.pattern, c.key, number), c.belongs);
        // The number is compared only on a match; for other keys nothing is required of it.
        if (c.belongs) {
            EXPECT_EQ(number, c.number);
        }
    }
}

TEST(ListPatternTest, FormatsTheNumberInDecimal) {
    EXPECT_EQ(FormatListKey("search\\search%d", 1), "search\\search1");
    EXPECT_EQ(FormatListKey("search\\search%d", 12), "search\\search12");
    EXPECT_EQ(FormatListKey("x\\100%% %d", 3), "x\\100% 3");
}

}  // namespace
}  // namespace qm::options
