#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

TEST(KeywordSearcher, AgreesWithAPlainSearchOnLongTexts) {
    // Texts long enough for the 16-at-a-time path, made of keyword pieces so
    // that near misses and hits across every position of a block occur.
    std::mt19937 random(10);
    const std::vector<std::string> keywords = {
        "// NOTE: ", "// ", "/*", "*/", "NOTE:", "ab", "aaaaaaaaaaaaaaaaaaaa"};
    const std::vector<std::string> pieces = {
        "/", "//", " ", "N", "NOTE", "// NOTE:", "*", "a", "b", "\n", "x", ":"};
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        while (text.size() < 200) {
            text += pieces[pick(random)];
        }
        for (const std::string& keyword : keywords) {
            const std::size_t from = round % 37;
            const std::size_t to = text.size() - round % 23;
            std::size_t expected = std::string_view(text).substr(0, to).find(keyword, from);
            SCOPED_TRACE(keyword + " in " + text);
            ASSERT_EQ(KeywordSearcher(keyword).Find(text, from, to), expected);
        }
    }
}

}  // namespace
}  // namespace qm::engine
