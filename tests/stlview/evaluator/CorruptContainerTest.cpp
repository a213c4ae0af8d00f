#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "EvaluatorFixture.h"
#include "EvaluatorHarness.h"
#include "ScriptedContainers.h"
#include "stlview/evaluator/CListEvaluator.h"
#include "stlview/evaluator/CTreeEvaluator.h"
#include "stlview/evaluator/CVectorEvaluator.h"
#include "support/DebuggerGate.h"

// Containers whose memory is garbage or corrupt: every walk must end on its
// own, soon, with results no larger than the range asked for.
namespace qm::stlview {
namespace {

using host::standin::ScriptedDebugger;
using host::standin::ScriptedMemory;
using qm::test::DebuggerGate;
using test::Numbers;
using test::Pointer;

// Walks all of `evaluator` and reports whether it ended (the limit only
// keeps a walk that never ends from hanging the run).
bool WalkAll(CContainerEvaluator& evaluator, test::FakeViewer& viewer, const std::string& name) {
    EXPECT_TRUE(test::Prepared(evaluator, viewer, name));
    EXPECT_TRUE(evaluator.Start(0, evaluator.GetSize()));
    return viewer.WaitDone();
}

TEST(CorruptContainerTest, AListThatComesBackToItsHeadEndsThere) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    test::AddList(*debugger, "l", Numbers(5));
    debugger->WithMemory([](ScriptedMemory& memory) {
        memory.SetField(0x10000, "_Size", "4294967295");  // _Size of garbage
    });
    test::FakeViewer viewer;
    CListEvaluator evaluator(debugger);
    ASSERT_TRUE(WalkAll(evaluator, viewer, "l"));
    ASSERT_EQ(evaluator.GetCount(), 5);
    EXPECT_EQ(evaluator.GetValue(4), "4");
    EXPECT_LT(debugger->EvaluationCount(), 40u);
}

TEST(CorruptContainerTest, ATreeWithALoopInItsDescentEnds) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    std::vector<test::TreeEntry> entries;
    for (int i = 0; i < 15; ++i) {
        entries.push_back({std::to_string(i), std::to_string(-i)});
    }
    test::AddTree(*debugger, "t", entries, "0");
    // The root's right child points to itself on the left: going leftmost
    // from there never reaches nil.
    std::uint64_t right = 0x100000 + 0x1000 + 0x40 * 11;
    debugger->WithMemory(
        [&](ScriptedMemory& memory) { memory.SetField(right, "_Left", Pointer(right)); });
    test::FakeViewer viewer;
    CTreeEvaluator evaluator(debugger);
    ASSERT_TRUE(WalkAll(evaluator, viewer, "t"));
    EXPECT_LE(evaluator.GetCount(), 15);
    EXPECT_EQ(evaluator.GetValue(0), "0");
    EXPECT_LT(debugger->EvaluationCount(), 15u * 15u * 20u);
}

TEST(CorruptContainerTest, ATreeWithALoopInItsClimbEnds) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    std::vector<test::TreeEntry> entries = {{"0", "0"}, {"1", "-1"}, {"2", "-2"}};
    auto tree = test::AddTree(*debugger, "t", entries, "0");
    // Root 1, children 0 and 2. The nil node's links are garbage: climbing
    // from 2 goes 2, 1, nil, 2, ... each the right child of the next.
    const std::uint64_t root = 0x100000 + 0x1000 + 0x40;
    const std::uint64_t last = root + 0x40;
    debugger->WithMemory([&](ScriptedMemory& memory) {
        memory.SetField(root, "_Parent", Pointer(tree.nil));
        memory.SetField(tree.nil, "_Right", Pointer(root));
        memory.SetField(tree.nil, "_Parent", Pointer(last));
    });
    test::FakeViewer viewer;
    CTreeEvaluator evaluator(debugger);
    ASSERT_TRUE(WalkAll(evaluator, viewer, "t"));
    ASSERT_EQ(evaluator.GetCount(), 3);
    EXPECT_EQ(evaluator.GetValue(2), "2");
    EXPECT_LT(debugger->EvaluationCount(), 200u);
}

TEST(CorruptContainerTest, ARunOfFailedElementReadsEndsTheWalk) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    // 5x10^8 doubles from an address where nothing can be read.
    debugger->SetReply("(v)._First", "0x1000");
    debugger->SetReply("((v)._First)+1", "0x1008");
    debugger->SetReply("(v)._Last", "0xee6b3800");
    test::FakeViewer viewer;
    CVectorEvaluator evaluator(debugger);
    ASSERT_TRUE(WalkAll(evaluator, viewer, "v"));
    EXPECT_EQ(evaluator.GetSize(), 500000000);
    EXPECT_GT(evaluator.GetCount(), 0);
    EXPECT_LT(evaluator.GetCount(), 100);
    EXPECT_EQ(evaluator.GetValue(0), "");
}

TEST(CorruptContainerTest, PrepareDuringAWalkIsRefusedAndChangesNothing) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    test::AddList(*debugger, "l", Numbers(5));
    DebuggerGate gate(*debugger, "(l)._Head->_Next->_Next->_Next->_Value");
    test::FakeViewer viewer;
    CListEvaluator evaluator(debugger);
    ASSERT_TRUE(test::Prepared(evaluator, viewer, "l"));
    ASSERT_TRUE(evaluator.Start(0, 5));
    gate.WaitUntilHeld();  // the worker holds the lock here: a Prepare must not wait for it
    EXPECT_FALSE(evaluator.Prepare());
    EXPECT_EQ(evaluator.GetSize(), 5);
    gate.Open();
    ASSERT_TRUE(viewer.WaitDone());
    ASSERT_EQ(evaluator.GetCount(), 5);
    EXPECT_EQ(evaluator.GetValue(4), "4");
}

}  // namespace
}  // namespace qm::stlview
