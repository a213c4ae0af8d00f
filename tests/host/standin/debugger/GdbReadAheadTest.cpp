/*
 * Exercises GdbReadAhead without a gdb: the replies are typed in as strings, loaded, and then
 * asked for. Parsing splits an expression into a pointer chain and a literal index, and the loads
 * file what was read under that same pointer text. Queries for an element, a narrow text or a wide
 * text look there and return a Need, which says whether the answer is at hand, more must be read,
 * or gdb has to evaluate the expression itself. So a load has to come before a query can be
 * answered.
 */
#include <gtest/gtest.h>

#include "host/standin/debugger/GdbReadAhead.h"

namespace qm::host::standin {
namespace {

using Need = GdbReadAhead::Need;

TEST(GdbReadAheadTest, TakesOnlyReadsThroughAChainWithALiteralIndex) {
    struct Case {
        const char* expression;
        bool wide;  // for a text: the cast it needs
        bool element;
        const char* pointer;  // nothing: not one it reads ahead
        std::uint64_t index;
    };
    // The pointer comes back as it was spelled, its own parentheses included: "(char16_t
    // *)(((b).m_str+200))" gives "(b).m_str" and 200, with only the cast and the pair around the
    // sum taken off.
    const Case cases[] = {
        {"*((v)._First+12)", false, true, "(v)._First", 12},
        {"*((holder.v)._First+0)", false, true, "(holder.v)._First", 0},
        {"*((v)._First+i)", false, true, nullptr, 0},
        {"*((v)._First+-1)", false, true, nullptr, 0},
        {"*(f()+1)", false, true, nullptr, 0},  // a call may change the program
        {"*((v)._First++ +1)", false, true, nullptr, 0},
        {"*((v)._First)+1", false, true, nullptr, 0},  // not an element of the array
        {"(char *)((s)._Ptr+100)", false, false, "(s)._Ptr", 100},
        {"(char *)((text)+0)", false, false, "(text)", 0},
        {"(char16_t *)(((b).m_str+200))", true, false, "(b).m_str", 200},
        {"(char16_t *)(((b).m_Data->m_wstr+5))", true, false, "(b).m_Data->m_wstr", 5},
        {"(char16_t *)(((b).m_str+200))", false, false, nullptr, 0},  // not the narrow cast
        {"(char *)((s)._Ptr+100)+1", false, false, nullptr, 0},
        {"(char *)((s)._Ptr-100)", false, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        auto at = c.element ? GdbReadAhead::ParseElement(c.expression)
                            : GdbReadAhead::ParseText(c.expression, c.wide);
        // A mismatch ends the whole test here, so the read of the optional below is reached only
        // by rows that expect a pointer.
        ASSERT_EQ(at.has_value(), c.pointer != nullptr);
        if (at) {
            EXPECT_EQ(at->pointer, c.pointer);
            EXPECT_EQ(at->index, c.index);
        }
    }
}

TEST(GdbReadAheadTest, AnswersElementsReadAndAsksForTheRest) {
    GdbReadAhead ahead;
    const GdbReadAhead::Index first{"(v)._First", 10};
    std::string text;
    EXPECT_EQ(ahead.Element(first, &text), Need::kRead);
    // The reply holds one element a line from index 10 on: "1" is element 10, the braces are
    // element 11 with its tab sent as a backslash and a t, and the \x01 line stands for element
    // 12.
    ASSERT_TRUE(ahead.LoadElements("(v)._First", 10, "1\n{x = 1,\\ty = 2}\n\x01"));
    struct Case {
        std::uint64_t index;
        Need need;
        const char* text;
    };
    // Elements 13 and 9 lie just past and just before the three that were loaded, so they ask for
    // a read.
    const Case cases[] = {
        {10, Need::kAnswer, "1"}, {11, Need::kAnswer, "{x = 1,\ty = 2}"},
        {12, Need::kGdb, ""},  // gdb's Python could not print it alone
        {13, Need::kRead, ""},    {9, Need::kRead, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Cleared in each round, since the rows without an answer also expect the text to stay
        // empty.
        text.clear();
        EXPECT_EQ(ahead.Element({"(v)._First", c.index}, &text), c.need);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_GT(ahead.ElementsToRead("(v)._First"), ahead.ElementsToRead("(w)._First"))
        << "an array read on is read in larger parts";
    // A refused array is left to gdb from then on instead of being asked for again, as kRead would
    // do.
    ahead.Refuse("(w)._First");
    EXPECT_EQ(ahead.Element({"(w)._First", 0}, &text), Need::kGdb);
    // Element 10 was loaded above, so only forgetting it can bring kRead back.
    ahead.Clear();
    EXPECT_EQ(ahead.Element(first, &text), Need::kRead);
}

// The bytes of "abc" and a NUL from element 4 on, then two more that are
// followed by memory that cannot be read.
TEST(GdbReadAheadTest, ReadsNarrowTextsUpToTheirNulTheLimitOrWhatWasRead) {
    GdbReadAhead ahead;
    // Each pair of hex digits is one byte: 61 62 63 are elements 4 to 6, the NUL is 7, and 78 79
    // are 8 and 9.
    ASSERT_TRUE(ahead.LoadBytes("(t)", 4, "b\t1000\t1\tl\t616263007879"));
    struct Case {
        std::uint64_t index;
        std::size_t limit;
        Need need;
        const char* bytes;
    };
    // An answer needs a NUL or the full limit within the loaded bytes. From 8 a limit of 2 is met
    // by "xy", but a limit of 3 would need element 10, which was not loaded.
    const Case cases[] = {
        {4, 100, Need::kAnswer, "abc"}, {5, 100, Need::kAnswer, "bc"},
        {4, 2, Need::kAnswer, "ab"},    {7, 100, Need::kAnswer, ""},
        {8, 2, Need::kAnswer, "xy"},    {8, 3, Need::kRead, ""},  // the rest is not known
        {3, 100, Need::kRead, ""},      {10, 100, Need::kRead, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        std::string bytes;
        EXPECT_EQ(ahead.Narrow({"(t)", c.index}, c.limit, &bytes), c.need);
        // What is left in the bytes is checked for an answer only; a kRead promises nothing about
        // them.
        if (c.need == Need::kAnswer) {
            EXPECT_EQ(bytes, c.bytes);
        }
    }
    // Malformed replies are turned down: here a character that is no hex digit, below a unit size
    // of 0.
    EXPECT_FALSE(ahead.LoadBytes("(t)", 0, "b\t1000\t1\tl\t6162x3"));
    EXPECT_FALSE(ahead.LoadBytes("(t)", 0, "b\t1000\t0\tl\t61"));
}

TEST(GdbReadAheadTest, ReadsWideTextsByUnitsAndLeavesSurrogatesToGdb) {
    GdbReadAhead ahead;
    // "a", U+00E9, U+4E2D, a lone surrogate, NUL (little endian) and the
    // same first two big endian.
    ASSERT_TRUE(ahead.LoadBytes("(w)", 0, "b\t2000\t2\tl\t6100e9002d4e00d80000"));
    ASSERT_TRUE(ahead.LoadBytes("(be)", 0, "b\t3000\t2\tb\t006100e90000"));
    std::u16string units;
    // Index and limit count units of two bytes, not bytes. A limit of 3 takes units 0 to 2 and
    // stops just before the surrogate in unit 3, so this can still be answered.
    EXPECT_EQ(ahead.Wide({"(w)", 0}, 3, &units), Need::kAnswer);
    EXPECT_EQ(units, u"a\u00e9\u4e2d");
    // With a larger limit the same text runs into the surrogate before any NUL, and the whole text
    // goes to gdb instead of the part before it.
    EXPECT_EQ(ahead.Wide({"(w)", 0}, 100, &units), Need::kGdb);
    // Unit 4 is the NUL itself, so the answer is an empty text and not a request to read.
    EXPECT_EQ(ahead.Wide({"(w)", 4}, 100, &units), Need::kAnswer);
    EXPECT_EQ(units, u"");
    EXPECT_EQ(ahead.Wide({"(be)", 0}, 100, &units), Need::kAnswer);
    EXPECT_EQ(units, u"a\u00e9");
    // This load takes the place of the first one for "(w)". Its three bytes are one whole unit and
    // half of another, so no NUL is found and the old surrogate no longer matters.
    ASSERT_TRUE(ahead.LoadBytes("(w)", 0, "b\t2000\t2\tl\t610062"));
    EXPECT_EQ(ahead.Wide({"(w)", 0}, 100, &units), Need::kRead) << "read only so far";
}

}  // namespace
}  // namespace qm::host::standin
