/*
 * Checks the shortcuts the matcher uses to pick start positions. The first table reads the hints a
 * compiled program carries: a start character, an anchor flag and a literal that must occur. The
 * second only looks at results, because a shortcut may save work but must not change which match
 * is leftmost.
 */
#include <gtest/gtest.h>

#include <string>

#include "stlview/regex/CRegExpMatcher.h"
#include "stlview/regex/RegExpTestPeer.h"

namespace qm::stlview {
namespace {

struct HintCase {
    const char* pattern;
    char startChar;  // 0: none
    bool anchored;
    // Empty when the program has no such literal.
    const char* mustString;
};

// On equal length the later literal wins: "a*xy.zw" gives "zw". Text inside a group does not
// count, so ".*foo(bar)" gives "foo".
const HintCase kHints[] = {
    {"abc", 'a', false, ""},
    {"ab*", 'a', false, ""},
    {"a|b", 0, false, ""},
    {"(abc)", 0, false, ""},
    {"^abc", 0, true, ""},
    {"^a*bc", 0, true, ""},
    {".abc", 0, false, ""},
    // A leading x* or x+ asks for the longest top-level literal.
    {"x*abc", 0, false, "abc"},
    {"x+ab.cde", 0, false, "cde"},
    {"a*xy.zw", 0, false, "zw"},
    {"a*bb*cc", 0, false, "cc"},
    {"(ab)*cd", 0, false, "cd"},
    {"(x|y*z)qq", 0, false, "qq"},
    {"((a+b))rst", 0, false, "rst"},
    {".*foo(bar)", 0, false, "foo"},
    {"[0-9]+\\.[0-9]+", 0, false, "."},
    {"a*[bc]", 0, false, ""},
    {"a?bcd", 0, false, ""},
    {"a*b|cde", 0, false, ""},
};

TEST(RegExpSearchHintsTest, HintsComeFromTheSingleTopLevelAlternative) {
    for (const HintCase& c : kHints) {
        SCOPED_TRACE(c.pattern);
        CRegExpMatcher matcher(c.pattern, 0);
        ASSERT_TRUE(matcher.IsCompiled()) << matcher.GetErrorText();
        // The hint is compared as an unsigned byte, so the plain char is cast before it can widen
        // with a sign.
        EXPECT_EQ(CRegExpMatcherTestPeer::StartChar(matcher),
                  static_cast<unsigned char>(c.startChar));
        EXPECT_EQ(CRegExpMatcherTestPeer::Anchored(matcher), c.anchored);
        EXPECT_EQ(CRegExpMatcherTestPeer::MustString(matcher), c.mustString);
    }
}

struct StrategyCase {
    // Only printed in the trace; nothing checks that the search really took this path.
    const char* strategy;
    const char* pattern;
    const char* text;
    int start;
    int length;
};

// Each way of choosing start positions, with the match at the start, in the
// middle, at the end and missing.
const StrategyCase kStrategies[] = {
    {"plain literal", "needle", "needle hay", 0, 6},
    {"plain literal", "needle", "hay needle hay", 4, 6},
    {"plain literal", "needle", "hay needl", -1, 0},
    {"start character", "ne+dle", "hay neeedle", 4, 7},
    {"start character", "ne+dle", "nedle", 0, 5},
    {"start character", "ne+dle", "nnnndle", -1, 0},
    {"anchored", "^a+", "aab", 0, 2},
    {"anchored", "^a+", "baa", -1, 0},
    {"must-string", "x*abc", "zzabc", 2, 3},
    {"must-string", "[a-z]+ing", "12 sing", 3, 4},
    {"must-string", "[a-z]+ing", "12 sin", -1, 0},
    {"start set", "[0-9][a-z]", "ab 7c", 3, 2},
    {"start set", "(cat|dog)s", "hot dogs", 4, 4},
    {"start set", "(cat|dog)s", "hot dog", -1, 0},
    {"start set of one byte", "(q)u", "ququ", 0, 2},
    {"every position", "x?$", "abc", 3, 0},
    {"start set", "(a|)b", "ccb", 2, 1},
    {"every position", "(x?)", "", 0, 0},
};

TEST(RegExpSearchHintsTest, EveryStrategyFindsTheLeftmostMatch) {
    for (const StrategyCase& c : kStrategies) {
        SCOPED_TRACE(std::string(c.strategy) + ": " + c.pattern + " in " + c.text);
        CRegExpMatcher matcher(c.pattern, 0);
        EXPECT_EQ(matcher.Match(c.text), c.start >= 0);
        EXPECT_EQ(matcher.MatchStart(0), c.start);
        // Rows without a match carry length 0 as filler, so it is not compared.
        if (c.start >= 0) {
            EXPECT_EQ(matcher.MatchLength(0), c.length);
        }
    }
}

}  // namespace
}  // namespace qm::stlview
