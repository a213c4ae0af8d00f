/*
 * Checks how an expression becomes a request to read a whole node, and more nodes along the same
 * link, ahead of need. NodeOf (for reads) and WrittenNode (for assignments) find the node's chain
 * and the link to follow, which Command puts into the request; NoteFields collects the field names
 * that FieldsCommand sends. ParseResult splits the reply into suffixes and values, FollowLevel
 * measures how deep a suffix goes, and NextFollow sizes the next request by the depth used.
 */
#include <gtest/gtest.h>

#include "host/standin/debugger/GdbNodePrefetch.h"

namespace qm::host::standin::prefetch {
namespace {

TEST(GdbNodePrefetchTest, FindsTheNodeAChainReadsFromAndTheFieldThatLedThere) {
    struct Case {
        const char* expression;
        bool node;
        const char* chain;
        const char* follow;
    };
    // The node is what stands left of the last arrow, with spare parentheses removed, so a
    // trailing .second still belongs to the field. The follow is the chain's own last step if that
    // is an arrow: x._Head->_Next gives _Next, but x._Head ends in a dot access and gives none.
    const Case cases[] = {
        {"(x)._Head->_Next->_Value", true, "x._Head->_Next", "_Next"},
        {"(x)._Head->_Next", true, "x._Head", ""},
        {"(((m)._Tr._Head->_Left)->_Parent)->_Value.second", true, "m._Tr._Head->_Left->_Parent",
         "_Parent"},
        {"((m)._Tr._Head->_Left)->_Right", true, "m._Tr._Head->_Left", "_Left"},
        {"p->_Next", false, "", ""},  // the node would be a bare name
        {"(x)._Size", false, "", ""},
        {"*((v)._First+1)", false, "", ""},
        {"(x)._Head->_Next=0x10", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        auto node = NodeOf(c.expression);
        ASSERT_EQ(node.has_value(), c.node);
        if (node) {
            EXPECT_EQ(node->chain, c.chain);
            EXPECT_EQ(node->follow, c.follow);
        }
    }
}

TEST(GdbNodePrefetchTest, AWriteOfANumberToAChainReadsTheChainAheadAfterIt) {
    struct Case {
        const char* expression;
        bool node;
        const char* chain;
        const char* follow;
    };
    // Unlike a read, a write keeps the whole left side as its chain: after
    // x._Head->_Next=0x5555aa10 the field just written points to the node worth reading. The
    // number must be complete, so 0x without digits and 0x1g are refused, and so are a call and a
    // bare name on the left.
    const Case cases[] = {
        {"(x)._Head->_Next=0x5555aa10", true, "x._Head->_Next", "_Next"},
        {"((m)._Tr._Head->_Left)->_Left=0x10", true, "m._Tr._Head->_Left->_Left", "_Left"},
        {"(x)._Size=12", true, "x._Size", ""},
        {"(x)._Head->_Next=(x)._Head", false, "", ""},  // not a number: sent alone
        {"(x)._Head->_Next=0x", false, "", ""},
        {"(x)._Head->_Next=0x1g", false, "", ""},
        {"(x)._Size+=1", false, "", ""},
        {"f()->_Next=0x10", false, "", ""},
        {"x=1", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        auto node = WrittenNode(c.expression);
        ASSERT_EQ(node.has_value(), c.node);
        if (node) {
            EXPECT_EQ(node->chain, c.chain);
            EXPECT_EQ(node->follow, c.follow);
        }
    }
}

TEST(GdbNodePrefetchTest, CommandNamesTheNodeTheFollowAndTheFields) {
    // The first expression has no spaces and goes out bare, while the second must be quoted to
    // stay one argument. An empty follow is sent as a dash so that the count keeps its position.
    EXPECT_EQ(Command("($qa=x._Head->_Next)", "_Next", 8),
              "-qm-fetch ($qa=x._Head->_Next) _Next 8");
    EXPECT_EQ(Command("(*(T *) p)", "", 8), "-qm-fetch \"(*(T *) p)\" - 8");
    // The names go out in sorted order, whatever order they were given in.
    EXPECT_EQ(FieldsCommand({"_Value", "_Next"}), "-qm-fields _Next _Value");
    std::set<std::string> fields;
    // Names are added to the caller's set. The base m is not a field and stays out, and an
    // expression that is not a plain chain adds nothing, so _First is missing below.
    NoteFields("((m)._Tr._Head->_Left)->_Value.second", &fields);
    NoteFields("*((v)._First+1)", &fields);
    EXPECT_EQ(fields, (std::set<std::string>{"_Tr", "_Head", "_Left", "_Value", "second"}));
}

TEST(GdbNodePrefetchTest, FollowLevelsAndTheAdaptiveCount) {
    // The level counts how often the follow is repeated from the start of the suffix. Names are
    // compared whole, so _NextX does not count as _Next.
    EXPECT_EQ(FollowLevel("", "_Next"), 0);
    EXPECT_EQ(FollowLevel("->_Value", "_Next"), 0);
    EXPECT_EQ(FollowLevel("->_Next->_Next->_Value", "_Next"), 2);
    EXPECT_EQ(FollowLevel("->_Next", "_Next"), 1);
    EXPECT_EQ(FollowLevel("->_NextX", "_Next"), 0);
    EXPECT_EQ(FollowLevel("->_Next->_Value", ""), 0);
    struct Case {
        int times;
        int used;
        int next;
    };
    // Here times is the count asked for and used the deepest level needed. With 8 and 0 the next
    // count is 8 - 1 = 7; with 2 and 0 one less would be 1, so the floor of 0 + 2 holds, and that
    // floor also lifts 1 to 2.
    const Case cases[] = {
        {2, 2, 4},        // all used: doubled
        {8, 8, kFollow},  // never past the cap
        {8, 7, 8},        // a list segment: stays
        {8, 0, 7},        // shrinks one step at a time
        {2, 0, 2},        // but keeps two past the deepest
        {1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.times << " " << c.used);
        EXPECT_EQ(NextFollow(c.times, c.used), c.next);
    }
}

TEST(GdbNodePrefetchTest, ParsesSuffixesAndValues) {
    // An empty suffix stands for the node itself. The line without a tab is skipped and does not
    // end the parse, so four lines give three entries.
    auto entries = ParseResult("\t0x10\n->_Value\t97 'a'\nbroken\n->_Next\t0x0\n");
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"", "0x10"}));
    EXPECT_EQ(entries[1], (std::pair<std::string, std::string>{"->_Value", "97 'a'"}));
    EXPECT_EQ(entries[2], (std::pair<std::string, std::string>{"->_Next", "0x0"}));
    EXPECT_TRUE(ParseResult("").empty());
}

}  // namespace
}  // namespace qm::host::standin::prefetch
