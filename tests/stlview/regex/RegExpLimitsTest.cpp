#include <gtest/gtest.h>

#include <string>

#include "stlview/regex/CRegExpMatcher.h"

namespace qm::stlview {
namespace {

// Values of megabytes come from the debugger; a loop over them must neither
// overflow the stack nor run without end.
std::string Alternating(std::size_t length) {
    std::string text(length, 'a');
    for (std::size_t i = 0; i < length; i += 3) {
        text[i] = 'b';
    }
    return text;
}

TEST(RegExpLimitsTest, LoopsOverAMegabyteMatchWhole) {
    const std::string text = Alternating(std::size_t{1} << 20);
    for (const char* pattern : {"(a|b)*", "(a|b)+$", "((a)|(b))*", "[ab]*", "(ab|ba|aa|bb)*"}) {
        SCOPED_TRACE(pattern);
        CRegExpMatcher matcher(pattern, 0);
        ASSERT_TRUE(matcher.Match(text.c_str())) << matcher.GetErrorText();
        EXPECT_EQ(matcher.MatchStart(0), 0);
        EXPECT_EQ(matcher.MatchLength(0), static_cast<int>(text.size()));
    }
}

TEST(RegExpLimitsTest, ALoopThatNeedsNoChoicePointsRunsInConstantMemory) {
    const std::string text = Alternating(std::size_t{4} << 20) + "c";
    CRegExpMatcher matcher("(a|b)*c", 0);
    RegExpLimits limits;
    limits.maxFrames = 16;
    matcher.SetLimits(limits);
    ASSERT_TRUE(matcher.Match(text.c_str())) << matcher.GetErrorText();
    EXPECT_EQ(matcher.MatchLength(0), static_cast<int>(text.size()));
    EXPECT_EQ(matcher.MatchStart(1), static_cast<int>(text.size()) - 2);
}

TEST(RegExpLimitsTest, TooDeepAMatchFailsWithAnError) {
    const std::string text = Alternating(10000);
    CRegExpMatcher matcher("(a|b)*", 0);
    RegExpLimits limits;
    limits.maxFrames = 1000;
    matcher.SetLimits(limits);
    EXPECT_FALSE(matcher.Match(text.c_str()));
    EXPECT_EQ(matcher.GetErrorText(), "text too long for this regexp");
    EXPECT_EQ(matcher.MatchStart(0), -1);
    // The limit is per search: a shorter text fits.
    EXPECT_TRUE(matcher.Match(text.substr(0, 100).c_str()));
    EXPECT_EQ(matcher.GetErrorText(), "");
}

TEST(RegExpLimitsTest, TheDefaultMemoryLimitStopsAHugeLoopCleanly) {
    const std::string text = Alternating(std::size_t{6} << 20);
    CRegExpMatcher matcher("(a|b)*", 0);
    EXPECT_FALSE(matcher.Match(text.c_str()));
    EXPECT_EQ(matcher.GetErrorText(), "text too long for this regexp");
}

struct RunawayCase {
    const char* pattern;
    std::string text;
};

TEST(RegExpLimitsTest, CatastrophicBacktrackingGivesUp) {
    const RunawayCase cases[] = {
        {"(a+)+b", "b" + std::string(40, 'a')},
        {"(a|aa)+c", "c" + std::string(80, 'a')},
        {"(a|a)+c", "c" + std::string(60, 'a')},
        {"x*a*[bc]", std::string(200000, 'a')},
    };
    for (const RunawayCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        CRegExpMatcher matcher(c.pattern, 0);
        RegExpLimits limits;
        limits.baseSteps = 200000;
        limits.stepsPerByte = 4;
        matcher.SetLimits(limits);
        EXPECT_FALSE(matcher.Match(c.text.c_str()));
        EXPECT_EQ(matcher.GetErrorText(), "regexp too complex for this text");
    }
}

TEST(RegExpLimitsTest, ALeadingRepeatIsTriedOncePerRun) {
    // Starting inside the run of a failed leading repeat cannot succeed, so
    // the search moves past the run: linear work where a try at every
    // position would be quadratic.
    const std::string run(200000, 'a');
    const struct {
        const char* pattern;
        std::string failing;
        int start;  // of the match once "c" is appended
    } cases[] = {
        {"a*[bc]", run, 0},
        {"([a]+)c", "c" + run, 1},
        {".*c$", "c" + run, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        CRegExpMatcher matcher(c.pattern, 0);
        RegExpLimits limits;
        limits.baseSteps = 1000;
        limits.stepsPerByte = 8;
        matcher.SetLimits(limits);
        EXPECT_FALSE(matcher.Match(c.failing.c_str()));
        EXPECT_EQ(matcher.GetErrorText(), "");
        EXPECT_TRUE(matcher.Match((c.failing + "c").c_str()));
        EXPECT_EQ(matcher.MatchStart(0), c.start);
    }
}

TEST(RegExpLimitsTest, ALongOrdinarySearchStaysWithinTheDefaultBudget) {
    // About (word length)^2 steps per word before the match at the very end.
    std::string text;
    while (text.size() < (std::size_t{4} << 20)) {
        text += "alphabetical betamaxed gamma ";
    }
    text += "zzzing";
    CRegExpMatcher matcher("[a-z]+ing\\>", 0);
    ASSERT_TRUE(matcher.Match(text.c_str())) << matcher.GetErrorText();
    EXPECT_EQ(matcher.MatchStart(0), static_cast<int>(text.size()) - 6);
}

}  // namespace
}  // namespace qm::stlview
