/*
 * Checks a cache that shortens long member paths by keeping nodes already reached in gdb
 * convenience variables such as $qa. Prepare rewrites an expression to start from the deepest
 * remembered node and picks a slot for the new one; Commit then records gdb's answer under that
 * rewrite, so it has to follow the evaluation. Recall returns a known value without asking gdb,
 * and Clear forgets values and slots alike.
 */
#include <gtest/gtest.h>

#include "host/standin/debugger/GdbPathCache.h"

namespace qm::host::standin {
namespace {

TEST(GdbPathCacheTest, ReadsChainsOfMemberAccessesOnly) {
    struct Case {
        const char* expression;
        bool chain;
        const char* base;
        std::size_t steps;
    };
    // Steps count the member accesses after the base, so m._Tr._Head->_Left->_Right->_Left has
    // five. A base that is a plain name loses its parentheses, but (*listPointer) needs them to
    // keep its meaning. Arithmetic or a cast around a path means that its value is no longer that
    // of a member, so it is not a chain.
    const Case cases[] = {
        {"(x)._Head->_Next", true, "x", 2},
        {"((((m)._Tr._Head->_Left)->_Right))->_Left", true, "m", 5},
        {"(holder.items)._Size", true, "holder", 2},
        {"(*listPointer)._Size", true, "(*listPointer)", 1},
        {"x", true, "x", 0},
        {"*((v)._First+1)", false, "", 0},
        {"((v)._First)+1", false, "", 0},
        {"(char *)((s)._Ptr+0)", false, "", 0},
        {"(x)._Head->_Next=0x10", false, "", 0},
        {"(f())._Size", false, "", 0},  // a call: not to be repeated or skipped
        {"(i++)._Size", false, "", 0},
        {"(x)._Head->", false, "", 0},
        {"(x", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        auto chain = GdbPathCache::ParseChain(c.expression);
        ASSERT_EQ(chain.has_value(), c.chain);
        if (chain) {
            EXPECT_EQ(chain->base, c.base);
            EXPECT_EQ(chain->steps.size(), c.steps);
        }
    }
}

TEST(GdbPathCacheTest, TellsAssignmentsFromComparisons) {
    // Just a lone = writes; the one inside ==, <= or != must not be taken for an assignment.
    EXPECT_TRUE(GdbPathCache::IsAssignment("(x)._Head->_Next=0x10"));
    EXPECT_FALSE(GdbPathCache::IsAssignment("a==b"));
    EXPECT_FALSE(GdbPathCache::IsAssignment("a<=b"));
    EXPECT_FALSE(GdbPathCache::IsAssignment("a!=b"));
    EXPECT_FALSE(GdbPathCache::IsAssignment("(x)._Head"));
}

TEST(GdbPathCacheTest, AWalkDownAListUsesTheLastRememberedNode) {
    GdbPathCache cache;
    auto first = cache.Prepare("(x)._Head->_Next->_Value");
    // The assignment in parentheses stores the node in $qa while the field is read through it, so
    // a single evaluation does both.
    EXPECT_EQ(first.text, "($qa=x._Head->_Next)->_Value");
    cache.Commit(first, "1");
    // The path is one link longer than the node in $qa, so the rewrite takes that one step and
    // stores the result in the next slot.
    auto second = cache.Prepare("(x)._Head->_Next->_Next->_Value");
    EXPECT_EQ(second.text, "($qb=$qa->_Next)->_Value");
    cache.Commit(second, "2");
    auto node = cache.Prepare("(x)._Head->_Next->_Next");
    EXPECT_EQ(node.text, "$qb") << "the node itself is remembered";

    // The parentheses differ from the first request, but both spellings parse to the same chain
    // and so share one remembered value.
    EXPECT_EQ(cache.Recall(cache.Prepare("((x)._Head->_Next)->_Value")), "1");
    cache.Clear();
    EXPECT_FALSE(cache.Recall(cache.Prepare("(x)._Head->_Next->_Value")));
    // The path is spelled out from x again and the slots start over at $qa, because a slot filled
    // before the clear must not be relied on.
    EXPECT_EQ(cache.Prepare("(x)._Head->_Next->_Next->_Value").text,
              "($qa=x._Head->_Next->_Next)->_Value")
        << "nothing is remembered after a clear";
    EXPECT_EQ(cache.Prepare("*((v)._First+1)").text, "*((v)._First+1)");
}

TEST(GdbPathCacheTest, ANodeReadAheadGetsASlotAndItsFieldsAreRecalledUntilAClear) {
    GdbPathCache cache;
    // Prepare stores the node in front of the last field; PrepareNode stores the node that the
    // whole path leads to.
    auto node = cache.PrepareNode("(x)._Head->_Next");
    EXPECT_EQ(node.text, "($qa=x._Head->_Next)");
    cache.Commit(node, "0x10");
    EXPECT_EQ(cache.PrepareNode("x._Head->_Next").text, "$qa") << "already in its slot";
    EXPECT_EQ(cache.PrepareNode("x._Head->_Next->_Next").text, "($qb=$qa->_Next)");
    // This value came with the node and had no evaluation of its own, yet Recall finds it under
    // the parenthesised spelling too.
    cache.Remember("x._Head->_Next->_Next->_Value", "2");
    EXPECT_EQ(cache.Recall(cache.Prepare("((x)._Head->_Next)->_Next->_Value")), "2");
    EXPECT_EQ(cache.Recall(cache.Prepare("(x)._Head->_Next")), "0x10");
    cache.Clear();
    EXPECT_FALSE(cache.Recall(cache.Prepare("(x)._Head->_Next->_Next->_Value")));
    EXPECT_EQ(cache.PrepareNode("*p").text, "*p") << "not a chain: sent as it is";
}

TEST(GdbPathCacheTest, SlotsAreReusedLeastRecentlyUsedFirst) {
    GdbPathCache cache;
    std::string path = "(x)._Head";
    // Three times as many nodes as slots forces each slot to be reused, while the index must stay
    // below kSlots.
    for (std::size_t i = 0; i < 3 * GdbPathCache::kSlots; ++i) {
        path += "->_Next";
        auto rewrite = cache.Prepare(path + "->_Value");
        ASSERT_TRUE(rewrite.key);
        EXPECT_LT(rewrite.slot, GdbPathCache::kSlots);
        cache.Commit(rewrite, std::to_string(i));
    }
    // The last node is still known; it is only one step from the newest slot.
    auto last = cache.Prepare(path + "->_Next->_Value");
    // Had the newest node been evicted in place of an older one, the rewrite would have to start
    // from x._Head again.
    EXPECT_EQ(last.text.find("x._Head"), std::string::npos) << last.text;
}

}  // namespace
}  // namespace qm::host::standin
