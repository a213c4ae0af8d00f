/*
 * Runs CTreeEvaluator over balanced trees in scripted debugger memory, covering maps and sets with
 * unique or repeated keys. Prepare settles the size and the kind, then a walk visits elements in
 * key order and fills the first and second texts. Long walks borrow the leftmost node's _Left as a
 * parking place for the current node, so the tests check that this link holds the nil node again
 * afterwards. The last case takes the memory away in mid-walk and requires the walk to end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EvaluatorFixture.h"
#include "EvaluatorHarness.h"
#include "ScriptedContainers.h"
#include "stlview/evaluator/CTreeEvaluator.h"

namespace qm::stlview {
namespace {

using host::standin::ScriptedDebugger;
using host::standin::ScriptedMemory;
using test::AddTree;
using test::Pointer;
using test::TreeEntry;

// Keys are 2i and values i * i, so three entries are {0,0}, {2,1}, {4,4}; a key, its value and its
// index differ from element 2 on.
std::vector<TreeEntry> MapEntries(int count) {
    std::vector<TreeEntry> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back({std::to_string(i * 2), std::to_string(i * i)});
    }
    return entries;
}

// Halving the index repeats keys in pairs (four entries give 0, 0, 1, 1), and the absent second
// marks a set element.
std::vector<TreeEntry> SetEntries(int count) {
    std::vector<TreeEntry> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back({std::to_string(i / 2), std::nullopt});
    }
    return entries;
}

class TreeEvaluatorTest : public test::EvaluatorFixture<CTreeEvaluator> {
protected:
    std::vector<std::pair<std::string, std::string>> Pairs() {
        std::vector<std::pair<std::string, std::string>> out;
        for (int i = 0; i < evaluator.GetCount(); ++i) {
            out.emplace_back(evaluator.GetValue(i), evaluator.GetSecond(i));
        }
        return out;
    }
    // The leftmost node has no left child, so its _Left must hold nil before and after a walk; it
    // is read from memory directly.
    std::optional<std::string> LeftmostLeft(const test::ScriptedTree& tree) {
        return debugger->WithMemory(
            [&](ScriptedMemory& memory) { return memory.Field(tree.leftmost, "_Left"); });
    }
};

TEST_F(TreeEvaluatorTest, PrepareFindsMapOrSetAndWhetherKeysRepeat) {
    struct Case {
        const char* name;
        bool set;
        const char* multi;
        int kind;
    };
    const Case cases[] = {
        {"m", false, "0", 1}, {"mm", false, "1", 0},   {"s", true, "0", 2},
        {"ms", true, "1", 3}, {"w", false, "true", 1},  // a word reads as 0
    };
    // The trees share one debugger memory, so each gets its own base address, 0x100000 apart.
    std::uint64_t base = 0x100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddTree(*debugger, c.name, c.set ? SetEntries(3) : MapEntries(3), c.multi, true, base);
        base += 0x100000;
        // Cleared so that the log compared below holds Prepare's reads alone.
        debugger->ClearLog();
        evaluator.SetVariableName(c.name);
        ASSERT_TRUE(evaluator.Prepare());
        EXPECT_EQ(evaluator.GetSize(), 3);
        EXPECT_EQ(evaluator.GetKindCode(), c.kind);
        std::string n = std::string("(") + c.name + ")";
        // The third read tells a map from a set: a set's _Value has no second. Together with
        // _Multi it selects the kind code, for example a set with _Multi "1" gives 3.
        EXPECT_EQ(debugger->Log(),
                  (std::vector<std::string>{n + "._Tr._Size", n + "._Tr._Multi",
                                            n + "._Tr._Head->_Left->_Value.second"}));
    }
}

TEST_F(TreeEvaluatorTest, WalksAMapInOrderReadingSecondBeforeFirst) {
    auto tree = AddTree(*debugger, "m", MapEntries(3), "0");
    Walk("m", 0, 3);
    EXPECT_EQ(Pairs(), (std::vector<std::pair<std::string, std::string>>{
                           {"0", "0"}, {"2", "1"}, {"4", "4"}}));
    auto log = debugger->Log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "(m)._Tr._Nil");
    EXPECT_EQ(log[1], "((m)._Tr._Head->_Left)->_Value.second");
    EXPECT_EQ(log[2], "((m)._Tr._Head->_Left)->_Value.first");
    EXPECT_EQ(log[3], "((m)._Tr._Head->_Left)->_Right");
    EXPECT_EQ(viewer.progress->Position(), 2);
    EXPECT_EQ(LeftmostLeft(tree), Pointer(tree.nil));
}

TEST_F(TreeEvaluatorTest, ASetsPairsHaveEmptySeconds) {
    AddTree(*debugger, "s", SetEntries(4), "1");
    Walk("s", 0, 4);
    EXPECT_EQ(evaluator.GetKindCode(), 3);
    EXPECT_EQ(Pairs(), (std::vector<std::pair<std::string, std::string>>{
                           {"0", ""}, {"0", ""}, {"1", ""}, {"1", ""}}));
    auto log = debugger->Log();
    // A set element is the value itself, so the expression ends in _Value with no .first.
    EXPECT_EQ(log[1], "((s)._Tr._Head->_Left)->_Value");
}

TEST_F(TreeEvaluatorTest, LongWalksParkInTheLeftmostNodeAndPutItsNilBack) {
    struct Case {
        const char* name;
        int size;
        int from;
        int to;
        bool withNil;
    };
    // The long name makes parking frequent: "(name)._Tr._Head->_Left->_Left" alone takes 53 of the
    // 64 characters. That case also starts at element 10, so its first expected key is "20".
    const Case cases[] = {
        {"t", 100, 0, 100, true},
        {"a_rather_long_variable_name", 64, 10, 50, true},
        {"nonil", 40, 0, 40, false},  // nil found as the leftmost node's left child
    };
    std::uint64_t base = 0x100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto entries = MapEntries(c.size);
        auto tree = AddTree(*debugger, c.name, entries, "0", c.withNil, base);
        base += 0x100000;
        Walk(c.name, c.from, c.to);

        std::vector<std::pair<std::string, std::string>> expected;
        for (int i = c.from; i < c.to; ++i) {
            expected.emplace_back(entries[i].first, *entries[i].second);
        }
        EXPECT_EQ(Pairs(), expected);
        auto log = debugger->Log();
        std::string park = std::string("(") + c.name + ")._Tr._Head->_Left->_Left=";
        auto parks = std::count_if(log.begin(), log.end(),
                                   [&](const std::string& e) { return e.rfind(park, 0) == 0; });
        // The count includes the final restore, so at least two real parks must have happened.
        EXPECT_GT(parks, 2);
        EXPECT_EQ(log.back(), park + Pointer(tree.nil)) << "the restore is the last write";
        EXPECT_EQ(LeftmostLeft(tree), Pointer(tree.nil));
        for (const auto& expression : log) {
            // 64 characters plus one step ("(" ... ")->_Parent" and a member)
            EXPECT_LE(expression.size(), 64u + 30) << expression;
        }
    }
}

TEST_F(TreeEvaluatorTest, AnEmptyTreeReadsOnlyItsNil) {
    AddTree(*debugger, "e", {}, "0");
    Walk("e", 0, 0);
    EXPECT_EQ(debugger->Log(), std::vector<std::string>{"(e)._Tr._Nil"});
}

TEST_F(TreeEvaluatorTest, ADebuggerThatStopsAnsweringEndsTheWalk) {
    AddTree(*debugger, "m", MapEntries(20), "0");
    evaluator.SetVariableName("m");
    // Prepare runs before the hook is set, so the 30 expressions counted below belong to the walk.
    ASSERT_TRUE(evaluator.Prepare());
    std::atomic<int> asked{0};
    // From the 30th expression on every pointer reads as empty text while
    // the nil node is not at 0: the climb and the descent must still end,
    // and the walk with them, at the last element it could read.
    debugger->SetHook([&](const std::string&) {
        if (++asked == 30) {
            // Swapping in an empty memory makes later reads find nothing; the test for equality
            // does this once.
            debugger->WithMemory([](ScriptedMemory& memory) { memory = ScriptedMemory(); });
        }
    });
    evaluator.SetProgressWindow(viewer.Progress());
    ASSERT_TRUE(evaluator.Start(0, 20));
    ASSERT_TRUE(viewer.WaitDone());
    // Results are read only after WaitDone, when the walk has ended. The last key must still match
    // its index: with 8 elements, the last one is "14".
    const int count = evaluator.GetCount();
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 20);
    EXPECT_EQ(evaluator.GetValue(count - 1), std::to_string(2 * (count - 1)));
}

}  // namespace
}  // namespace qm::stlview
