/*
 * Checks how the matcher reports failure at each stage: compiling a bad pattern, searching without
 * a text or a program, and running a program whose bytes were changed. Failures come back as a
 * false result plus an exact error text, so the tables compare whole strings. The damage tests
 * compile a valid pattern first, then overwrite bytes through the test peer and search, which
 * shows that the checks happen during Match. The last test looks up texts directly by code.
 */
#include <gtest/gtest.h>

#include <string>

#include "stlview/regex/CRegExpMatcher.h"
#include "stlview/regex/RegExpError.h"
#include "stlview/regex/RegExpTestPeer.h"

namespace qm::stlview {
namespace {

struct CompileErrorCase {
    const char* pattern;
    bool foldCase;
    const char* error;
};

// Some rows depend on syntax details. In "[]" the bracket right after "[" is a literal member, so
// the class is never closed. "[ab-Ac]" fails because "b" has a higher byte value than "A". "a+?"
// is a nested quantifier, since there are no lazy repeats.
const CompileErrorCase kCompileErrors[] = {
    {"((((((((((a))))))))))", false, "too many ()"},
    {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", false, "too many ()"},
    {"(a", false, "unterminated ()"},
    {"a(b|c", false, "unterminated ()"},
    {"a)", false, "unmatched ()"},
    {"a|b)", false, "unmatched ()"},
    {"(a?)*", false, "*+ operand could be empty"},
    {"(a*)+", false, "*+ operand could be empty"},
    {"(a|)*", false, "*+ operand could be empty"},
    {"^*", false, "*+ operand could be empty"},
    {"$+", false, "*+ operand could be empty"},
    {"\\<*", false, "*+ operand could be empty"},
    {"a**", false, "nested *?+"},
    {"a+?", false, "nested *?+"},
    {"(ab)?*", false, "nested *?+"},
    {"[z-a]", false, "invalid [] range"},
    {"[ab-Ac]", false, "invalid [] range"},
    {"[abc", false, "unmatched []"},
    {"[", false, "unmatched []"},
    {"[^", false, "unmatched []"},
    {"[]", false, "unmatched []"},
    {"*a", false, "?+* follows nothing"},
    {"a|+", false, "?+* follows nothing"},
    {"(?)", false, "?+* follows nothing"},
    {"a\\", false, "trailing \\"},
    {"\\", false, "trailing \\"},
    // Case folding turns letters into classes, which a range can break.
    {"[z-a]", true, "invalid [] range"},
};

TEST(RegExpErrorTest, CompileErrorsLeaveNoProgram) {
    for (const CompileErrorCase& c : kCompileErrors) {
        SCOPED_TRACE(c.pattern);
        CRegExpMatcher matcher(c.pattern, c.foldCase ? 1 : 0);
        EXPECT_FALSE(matcher.IsCompiled());
        EXPECT_EQ(matcher.GetErrorText(), c.error);
    }
}

TEST(RegExpErrorTest, NullPatternIsAnError) {
    CRegExpMatcher matcher(nullptr, 0);
    EXPECT_FALSE(matcher.IsCompiled());
    EXPECT_EQ(matcher.GetErrorText(), "NULL argument to regcomp");
}

// Nine is the upper bound; the ten-group rows in the table above fail whether the groups are
// nested or side by side.
TEST(RegExpErrorTest, NineGroupsAreAllowed) {
    CRegExpMatcher matcher("(((((((((a)))))))))", 0);
    EXPECT_TRUE(matcher.IsCompiled());
    EXPECT_EQ(matcher.GetErrorText(), "");
}

TEST(RegExpErrorTest, ProgramMustStayBelow32767Bytes) {
    // Magic, alternative, literal node with its NUL, end: the literal plus 11.
    const std::string fits(32755, 'x');
    // A node starts with three bytes, opcode and next offset, so the overhead is 1 + 3 + 3 + 1 + 3
    // = 11, and 32755 + 11 = 32766 is the largest size accepted.
    CRegExpMatcher largest(fits.c_str(), 0);
    ASSERT_TRUE(largest.IsCompiled());
    EXPECT_EQ(CRegExpMatcherTestPeer::Program(largest).size(), 32766u);
    EXPECT_TRUE(largest.Match((fits + "y").c_str()));

    // One letter more gives 32767 bytes, the first size refused.
    const std::string tooBig(32756, 'x');
    CRegExpMatcher matcher(tooBig.c_str(), 0);
    EXPECT_FALSE(matcher.IsCompiled());
    EXPECT_EQ(matcher.GetErrorText(), "regexp too big");

    // Folding makes each letter a four-character class.
    CRegExpMatcher folded(std::string(6000, 'x').c_str(), 1);
    // Unfolded, 6000 letters would need only 6011 bytes, so it is the folding that passes the
    // limit.
    EXPECT_EQ(folded.GetErrorText(), "regexp too big");
}

TEST(RegExpErrorTest, MatchWithoutTextOrProgramFails) {
    CRegExpMatcher matcher("a", 0);
    EXPECT_FALSE(matcher.Match(static_cast<const char*>(nullptr)));
    EXPECT_EQ(matcher.GetErrorText(), "NULL argument to regexec");
    EXPECT_TRUE(matcher.Match("a"));
    // An error lasts only until the next search: the successful Match clears the text left by the
    // null call.
    EXPECT_EQ(matcher.GetErrorText(), "");

    CRegExpMatcher broken("(", 0);
    EXPECT_FALSE(broken.Match("a"));
    EXPECT_EQ(broken.GetErrorText(), "NULL regexp");
    // A new matcher for each accessor, so that "NULL regexp" must come from that call and not from
    // an earlier one on the same object.
    CRegExpMatcher broken2("(", 0);
    EXPECT_EQ(broken2.MatchStart(0), -1);
    EXPECT_EQ(broken2.GetErrorText(), "NULL regexp");
    CRegExpMatcher broken3("(", 0);
    EXPECT_EQ(broken3.MatchLength(0), -1);
    EXPECT_EQ(broken3.GetErrorText(), "NULL regexp");
}

// A damaged program is caught by the matcher's checks, not followed blindly.
struct DamageCase {
    const char* pattern;
    // Counted from 0: in "a.b" node 1 is the ".", in "xa*" it is the repeat.
    int node;  // on the first alternative's chain
    int byte;  // within the node: 0 opcode, 1-2 next offset, 3 operand
    unsigned char value;
    const char* text;
    const char* error;
};

// Each text begins with the pattern's first letter, so the search gets past node 0 and reaches the
// damage. The high offset byte comes first: 0x7F there means a jump of at least 32512 bytes, while
// 0 in the low byte means no advance at all. For "xa*", byte 3 is the opcode of the repeated node.
// Group number 10 is one above the highest allowed.
const DamageCase kDamage[] = {
    {"a.b", 1, 0, 99, "axb", "regexp corruption"},
    {"a.b", 1, 1, 0x7F, "axb", "corrupted pointers"},
    {"a.b", 1, 2, 0, "axb", "corrupted pointers"},
    {"a.b", 1, 2, 200, "axb", "corrupted pointers"},
    {"xa*", 1, 3, RX_EMPTY, "xaa", "internal error: bad call of regrepeat"},
    {"x(a)", 1, 0, RX_GROUP_OPEN + 10, "xa", "regexp corruption"},
};

TEST(RegExpErrorTest, DamagedProgramsAreReported) {
    for (const DamageCase& c : kDamage) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.error);
        CRegExpMatcher matcher(c.pattern, 0);
        std::size_t node = CRegExpMatcherTestPeer::ChainNode(matcher, c.node);
        // Offset 0 holds the magic byte and can't be a node; going on with it would damage the
        // program's header instead.
        ASSERT_NE(node, 0u);
        // Program must give access to the matcher's own bytes; a change to a copy would not reach
        // Match.
        CRegExpMatcherTestPeer::Program(matcher)[node + static_cast<std::size_t>(c.byte)] = c.value;
        EXPECT_FALSE(matcher.Match(c.text));
        EXPECT_EQ(matcher.GetErrorText(), c.error);
    }
}

TEST(RegExpErrorTest, WrongMagicIsReported) {
    CRegExpMatcher matcher("a.b", 0);
    CRegExpMatcherTestPeer::Program(matcher)[0] = 0;
    EXPECT_FALSE(matcher.Match("axb"));
    EXPECT_EQ(matcher.GetErrorText(), "corrupted regexp");
}

TEST(RegExpErrorTest, EveryCodeHasItsText) {
    const struct {
        int code;
        const char* text;
    } kTexts[] = {
        {0, "Unknown error"},
        {6, "corrupted opcode"},
        {7, "NULL parm to regsub"},
        {8, "damaged regexp fed to regsub"},
        {9, "damaged match string"},
        {15, "internal error: junk on end"},
        {20, "internal error: \\0|) unexpected"},
        {23, "internal error: strcspn 0"},
        {25, "regexp too complex for this text"},
        {26, "text too long for this regexp"},
        {27, "Unknown error"},
        {-1, "Unknown error"},
    };
    for (const auto& row : kTexts) {
        SCOPED_TRACE(row.code);
        EXPECT_STREQ(RegExpErrorText(row.code), row.text);
    }
}

}  // namespace
}  // namespace qm::stlview
