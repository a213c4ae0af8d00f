#include <gtest/gtest.h>

#include "engine/KeywordSearcher.h"

namespace qm::engine {
namespace {

TEST(KeywordSearcher, FindsTheFirstWholeOccurrenceInTheRange) {
    struct Case {
        const char* keyword;
        const char* text;
        std::size_t from;
        std::size_t to;  // 0: the whole text
        std::size_t expected;
    };
    constexpr std::size_t npos = std::string_view::npos;
    const Case cases[] = {
        {"// NOTE: ", "x // NOTE: y", 0, 0, 2},
        {"// NOTE: ", "// NOTE:", 0, 0, npos},         // one byte short
        {"// NOTE: ", "// NOTE: // NOTE: ", 1, 0, 9},  // from skips the first
        {"// NOTE: ", "// NOTE: ", 0, 8, npos},        // must end by `to`
        {"N", "abcN", 0, 0, 3},
        {"ab", "aab", 0, 0, 1},
        {"Q:Q", "Q:xQ:Q", 0, 0, 3},  // rare byte repeats
        {"x", "", 0, 0, npos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " in " + c.text);
        std::string_view text = c.text;
        std::size_t to = c.to == 0 ? text.size() : c.to;
        EXPECT_EQ(KeywordSearcher(c.keyword).Find(text, c.from, to), c.expected);
    }
}

}  // namespace
}  // namespace qm::engine
