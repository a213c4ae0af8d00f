/*
 * Checks three helpers that work on the text of an expression, so no gdb is needed.
 * GdbChain::Parse() splits a run of member accesses into a base and its steps and refuses
 * everything else, AssignmentAt() finds a lone equals sign, and Unparenthesised() strips outer
 * parentheses.
 */
#include <gtest/gtest.h>

#include "host/standin/debugger/GdbChain.h"

namespace qm::host::standin {
namespace {

TEST(GdbChainTest, ReadsChainsOfMemberAccessesOnly) {
    struct Case {
        const char* expression;
        bool chain;
        const char* base;
        std::size_t steps;
    };
    // A step is one access by "." or "->": the second case has _Tr, _Head, _Left, _Right and
    // _Left, five in all. The base loses its parentheses around a plain name but keeps them around
    // a dereference or a cast. For refused expressions the last two columns are not read.
    const Case cases[] = {
        {"(x)._Head->_Next", true, "x", 2},
        {"((((m)._Tr._Head->_Left)->_Right))->_Left", true, "m", 5},
        {"(holder.items)._Size", true, "holder", 2},
        {"(*listPointer)._Size", true, "(*listPointer)", 1},
        {"((Node *)p)->_Next", true, "((Node *)p)", 1},
        {"x", true, "x", 0},
        {"*((v)._First+1)", false, "", 0},
        {"((v)._First)+1", false, "", 0},
        {"(char *)((s)._Ptr+0)", false, "", 0},
        {"(x)._Head->_Next=0x10", false, "", 0},
        // Calls and increments change things: never answered from memory.
        {"(f())._Size", false, "", 0},
        {"(f ())._Size", false, "", 0},
        {"((*fp) ())._Size", false, "", 0},
        {"(i++)._Size", false, "", 0},
        {"bump()", false, "", 0},
        {"(x)._Head->", false, "", 0},
        {"(x", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        auto chain = GdbChain::Parse(c.expression);
        ASSERT_EQ(chain.has_value(), c.chain);
        if (chain) {
            EXPECT_EQ(chain->base, c.base);
            EXPECT_EQ(chain->steps.size(), c.steps);
        }
    }
}

TEST(GdbChainTest, TellsAssignmentsFromComparisons) {
    // Counted from 0: "(x)" fills 0 to 2, "._Head" 3 to 8 and "->_Next" 9 to 15, so the sign
    // stands at 16.
    EXPECT_EQ(AssignmentAt("(x)._Head->_Next=0x10"), 16u);
    EXPECT_EQ(AssignmentAt("a==b"), std::string::npos);
    EXPECT_EQ(AssignmentAt("a<=b"), std::string::npos);
    EXPECT_EQ(AssignmentAt("a!=b"), std::string::npos);
    EXPECT_EQ(AssignmentAt("(x)._Head"), std::string::npos);
}

TEST(GdbChainTest, DropsOnlyParenthesesAroundTheWholeExpression) {
    // In "(a)->b" and "(a)+(b)" the first parenthesis closes before the end, so taking off the
    // outer characters would break the expression.
    const std::pair<const char*, const char*> cases[] = {
        {"((a)->b)", "(a)->b"},
        {"(((a)))", "a"},
        {"(a)->b", "(a)->b"},
        {"(a)+(b)", "(a)+(b)"},
        {"(f(\")\"))", "(f(\")\"))"},  // a literal: as it is
        {"", ""},
    };
    for (const auto& [text, bare] : cases) {
        EXPECT_EQ(Unparenthesised(text), bare) << text;
    }
}

}  // namespace
}  // namespace qm::host::standin
