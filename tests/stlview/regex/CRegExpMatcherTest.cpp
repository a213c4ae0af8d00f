/*
 * Runs small patterns against small texts and checks the byte offsets that come back. Two tables
 * hold the pattern cases, one for the whole match (group 0) and one for numbered groups, and each
 * row gets a fresh matcher, so no row depends on an earlier one. The other tests cover group
 * numbers without a group, offsets after a failed search, NUL bytes and repeated searching. Match
 * has to run first, because MatchStart, MatchLength and GroupsMatched describe the latest search.
 */
#include <gtest/gtest.h>

#include <string>

#include "stlview/regex/CRegExpMatcher.h"

namespace qm::stlview {
namespace {

// A row that expects no match has length 0 as filler; the test then asks for a reported length of
// -1.
struct MatchCase {
    const char* pattern;
    bool foldCase;
    const char* text;
    // Counted in bytes, so a two-byte UTF-8 letter followed by "ber" has length 5.
    int start;  // -1: no match
    int length;
};

// Patterns and texts as the user types them; each row is one behaviour.
const MatchCase kMatchCases[] = {
    // Literals, leftmost match.
    {"abc", false, "xxabcabc", 2, 3},
    {"abc", false, "ab", -1, 0},
    {"a", false, "", -1, 0},
    {"a+b", false, "xaab", 1, 3},
    {"a|ab", false, "ab", 0, 1},
    {"ab|a", false, "ab", 0, 2},
    // Any character, never the end.
    {"a.c", false, "abc", 0, 3},
    {"a.", false, "a", -1, 0},
    {".", false, "\n", 0, 1},
    // Classes.
    {"[abc]+", false, "xxbcay", 2, 3},
    {"[^abc]+", false, "abxyc", 2, 2},
    {"[a-cx-z]+", false, "dayzbw", 1, 4},
    {"[]a]+", false, "x]a]", 1, 3},
    {"[^]a]+", false, "]a]bc", 3, 2},
    {"[-a]+", false, "x-a-", 1, 3},
    {"[a-]+", false, "x-a-", 1, 3},
    {"[a-c-e]+", false, "xcdeb", 1, 4},
    {"[.*+]+", false, "a.*+b", 1, 3},
    {"[^a]", false, "a", -1, 0},
    // Anchors wherever they stand.
    {"^ab", false, "ab", 0, 2},
    {"^b", false, "ab", -1, 0},
    {"$", false, "ab", 2, 0},
    {"b$", false, "abab", 3, 1},
    {"a^b", false, "a^b", -1, 0},
    {"a$b", false, "a$b", -1, 0},
    {"^$", false, "", 0, 0},
    // Quantifiers, greedy first, backtracking when the rest fails.
    {"x*", false, "abc", 0, 0},
    {"a*", false, "aaab", 0, 3},
    {"a*ab", false, "aaab", 0, 4},
    {"ab*", false, "abbbc", 0, 4},
    {"ab*", false, "ac", 0, 1},
    {"ab+", false, "ac", -1, 0},
    {"ab?c", false, "ac abc", 0, 2},
    {"ab?c", false, "abbc", -1, 0},
    {".*c", false, "abcabc", 0, 6},
    {"a.*b", false, "xaxxbxxbx", 1, 7},
    {"[0-9]+\\.[0-9]+", false, "v 12.5.", 2, 4},
    // Complex operands loop through alternatives.
    {"(ab)*c", false, "ababc", 0, 5},
    {"(ab)+c", false, "c abc", 2, 3},
    {"(ab)?c", false, "abc", 0, 3},
    {"(a|b)*c", false, "xababc", 1, 5},
    {"(a|bc)+d", false, "abcad", 0, 5},
    {"(a|ab)(c|bcd)", false, "abcd", 0, 4},
    {"x(a|)y", false, "xy", 0, 2},
    {"(|a)b", false, "ab", 0, 2},
    {"a||b", false, "b", 0, 0},
    {"(^a|b)+", false, "aab", 0, 1},
    // Word anchors: a word character is a letter, a digit or "_".
    {"\\<is\\>", false, "this is", 5, 2},
    {"\\<is", false, "this_is is", 8, 2},
    {"is\\>", false, "is_ this", 6, 2},
    {"\\<[0-9]+\\>", false, "a1 22 b3", 3, 2},
    {"\\>", false, " x", 0, 0},
    {"\\<", false, "", -1, 0},
    {"\\<\\>", false, "ab", -1, 0},
    // UTF-8 letters are word characters.
    {"\\<\xC3\xBC"
     "ber\\>",
     false,
     "x \xC3\xBC"
     "ber",
     2, 5},
    {"\\<ber", false,
     "\xC3\xBC"
     "ber",
     -1, 0},
    // Backslash quotes; literal runs stop before a quantified character.
    {"a\\.b", false, "axb a.b", 4, 3},
    {"a\\*", false, "aa*", 1, 2},
    {"\\**", false, "**a", 0, 2},
    {"\\\\", false, "a\\b", 1, 1},
    {"\\[x]", false, "[x]", 0, 3},
    {"\\(", false, "a(", 1, 1},
    {"abc*", false, "ab", 0, 2},
    {"ab\\.*c", false, "ab..c", 0, 5},
    {"a\nb", false, "xa\nb", 1, 3},
    // Case folding rewrites letters outside brackets only.
    {"ABC", true, "xabc", 1, 3},
    {"abc", true, "xABc", 1, 3},
    {"[a-c]", true, "ABCa", 3, 1},
    {"[A-C]x", true, "aXAX", 2, 2},
    {"a[^b]", true, "AbAB", 2, 2},
    {"h.llo", true, "HeLLo", 0, 5},
    {"\\<word\\>", true, "a WORD", 2, 4},
    // After a backslash a letter's class is taken literally.
    {"\\n", true, "n[Nn]", 1, 4},
    {"\xC3\xA9t\xC3\xA9", true, "\xC3\xA9T\xC3\xA9", 0, 5},
};

TEST(CRegExpMatcherTest, FindsTheLeftmostMatch) {
    for (const MatchCase& c : kMatchCases) {
        SCOPED_TRACE(std::string("pattern ") + c.pattern + " text " + c.text);
        CRegExpMatcher matcher(c.pattern, c.foldCase ? 1 : 0);
        ASSERT_TRUE(matcher.IsCompiled()) << matcher.GetErrorText();
        EXPECT_EQ(matcher.Match(c.text), c.start >= 0);
        // Finding nothing is not an error: the text stays empty whether Match returned true or
        // false.
        EXPECT_EQ(matcher.GetErrorText(), "");
        EXPECT_EQ(matcher.MatchStart(0), c.start);
        EXPECT_EQ(matcher.MatchLength(0), c.start >= 0 ? c.length : -1);
    }
}

struct GroupCase {
    const char* pattern;
    const char* text;
    // Groups count by their opening parenthesis: in "((a)b)" group 1 is "ab" and group 2 is "a".
    int group;
    int start;  // -1: the group took no part
    int length;
};

// A new pass of a loop does not clear inner groups: "((a)|b)+" on "ab" takes "a" first and "b"
// second, and group 2 still reports start 0, length 1.
const GroupCase kGroupCases[] = {
    {"(a)(b)", "xab", 1, 1, 1},
    {"(a)(b)", "xab", 2, 2, 1},
    {"((a)b)", "ab", 1, 0, 2},
    {"((a)b)", "ab", 2, 0, 1},
    // A repeated group holds its last pass.
    {"(a|b)*", "abb", 1, 2, 1},
    {"(ab)+", "ababab", 1, 4, 2},
    {"((a)|b)+", "ab", 2, 0, 1},
    // A group on a path that failed is not set.
    {"(a)x|ab", "ab", 1, -1, 0},
    {"(a)|b", "b", 1, -1, 0},
    {"(a)?b", "b", 1, -1, 0},
    {"x(y)?", "xy", 1, 1, 1},
    {"(a*)b", "b", 1, 0, 0},
    {"(a)(b)(c)(d)(e)(f)(g)(h)(i)", "abcdefghi", 9, 8, 1},
};

TEST(CRegExpMatcherTest, ReportsGroups) {
    for (const GroupCase& c : kGroupCases) {
        SCOPED_TRACE(std::string("pattern ") + c.pattern + " group " + std::to_string(c.group));
        CRegExpMatcher matcher(c.pattern, 0);
        ASSERT_TRUE(matcher.Match(c.text));
        EXPECT_EQ(matcher.MatchStart(c.group), c.start);
        // A group that matched nothing has length 0, as "(a*)b" on "b" shows; -1 is kept for a
        // group that took no part.
        EXPECT_EQ(matcher.MatchLength(c.group), c.start >= 0 ? c.length : -1);
    }
}

TEST(CRegExpMatcherTest, CountsTheGroupsSet) {
    CRegExpMatcher matcher("(a)(x)?(b)", 0);
    ASSERT_TRUE(matcher.Match("ab"));
    // Only groups 1 and 3 are set, so the result is neither the highest group number nor a count
    // that includes the whole match.
    EXPECT_EQ(matcher.GroupsMatched(), 2);
}

TEST(CRegExpMatcherTest, GroupNumbersOutsideTheRangeGiveMinusOne) {
    CRegExpMatcher matcher("(a)", 0);
    ASSERT_TRUE(matcher.Match("a"));
    // A pattern may have up to nine groups, so 2 and 9 are merely unused by this one, while -1, 10
    // and 1000 can belong to no pattern.
    for (int n : {-1, 2, 9, 10, 1000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(matcher.MatchStart(n), -1);
        EXPECT_EQ(matcher.MatchLength(n), -1);
    }
}

TEST(CRegExpMatcherTest, OffsetsAreRelativeToTheTextGivenToMatch) {
    const std::string text = "one two two";
    CRegExpMatcher matcher("two", 0);
    // The pointer lands inside the first "two" and leaves "wo two", where the match is at 3; in
    // the full text that is 8.
    ASSERT_TRUE(matcher.Match(text.c_str() + 5));
    EXPECT_EQ(matcher.MatchStart(0), 3);
    EXPECT_EQ(matcher.MatchLength(0), 3);
}

TEST(CRegExpMatcherTest, AFailedMatchLeavesNoOffsetsOfThePreviousOne) {
    CRegExpMatcher matcher("a(b)", 0);
    ASSERT_TRUE(matcher.Match("ab"));
    EXPECT_FALSE(matcher.Match("xyz"));
    EXPECT_EQ(matcher.MatchStart(0), -1);
    // The first search set group 1 at offset 1, so a stale value would show here.
    EXPECT_EQ(matcher.MatchStart(1), -1);
    EXPECT_EQ(matcher.MatchLength(0), -1);
}

TEST(CRegExpMatcherTest, ATextOfKnownLengthMayHoldNulBytes) {
    const std::string text("x\0a\0b", 5);
    CRegExpMatcher any("a.b", 0);
    ASSERT_TRUE(any.Match(std::string_view(text)));
    EXPECT_EQ(any.MatchStart(0), 2);
    EXPECT_EQ(any.MatchLength(0), 3);
    CRegExpMatcher none("[^x]+$", 0);
    ASSERT_TRUE(none.Match(std::string_view(text)));
    // The negated class takes NUL bytes too, so the match starts right after "x".
    EXPECT_EQ(none.MatchStart(0), 1);
    // The NUL-terminated form stops at the first NUL.
    EXPECT_FALSE(any.Match(text.c_str()));
}

TEST(CRegExpMatcherTest, FindsEveryMatchWhenCalledAgainAfterEach) {
    const std::string text = "id1 = 12; id22 = 345; x = 6";
    CRegExpMatcher matcher("[0-9]+", 0);
    std::string found;
    // Each search sees only the rest of the text, so pos is added to make its offset absolute.
    // After the final "6" pos equals the text size; substr accepts that and gives an empty view,
    // on which the search fails and ends the loop.
    for (std::size_t pos = 0; matcher.Match(std::string_view(text).substr(pos));) {
        std::size_t start = pos + static_cast<std::size_t>(matcher.MatchStart(0));
        found += text.substr(start, static_cast<std::size_t>(matcher.MatchLength(0))) + ",";
        // Stepping at least one byte keeps the loop moving on an empty match. "[0-9]+" needs a
        // digit, so here pos cannot pass the end, where substr would throw.
        pos = start + static_cast<std::size_t>(std::max(matcher.MatchLength(0), 1));
    }
    EXPECT_EQ(found, "1,12,22,345,6,");
}

}  // namespace
}  // namespace qm::stlview
