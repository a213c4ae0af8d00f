/*
 * Walks lists and trees whose size field claims a billion elements while three exist, with links
 * that are also damaged in most cases. Each case builds a fresh container, overwrites the size,
 * applies its corruption, then prepares the evaluator and walks up to the claimed size. Two things
 * are checked: the elements returned are just the reachable ones, without repeats, and the number
 * of debugger evaluations stays under a small fixed limit. A walk that trusted the size would fail
 * the second check even if its values were right.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EvaluatorHarness.h"
#include "ScriptedContainers.h"
#include "stlview/evaluator/CListEvaluator.h"
#include "stlview/evaluator/CTreeEvaluator.h"

// Where a walk of a corrupt container ends: at its real end, whatever its
// size field says, after debugger reads that grow with the elements it has.
namespace qm::stlview {
namespace {

using host::standin::ScriptedDebugger;
using host::standin::ScriptedMemory;
using test::Pointer;

// Small enough for a 32-bit int, so Prepare accepts it and the walk has to find the end by itself.
constexpr const char* kGarbageSize = "1000000000";
constexpr std::uint64_t kUnmapped = 0x777000;  // no object of the model lives there
// Three elements need only a handful of reads each, so this leaves room for cycle checks yet stays
// far below the claimed size.
constexpr std::size_t kMaxReads = 150;

// One damaged list: corrupt edits the links after the size is overwritten, from is the first index
// asked for, and values is what the walk must return.
struct ListCase {
    const char* what;
    std::function<void(ScriptedMemory&, const test::ScriptedList&)> corrupt;
    int from;
    std::vector<std::string> values;
};

TEST(WalkEndTest, AListEndsAtItsRealEnd) {
    const ListCase cases[] = {
        {"the last node links to the second",
         [](ScriptedMemory& m, const test::ScriptedList& l) {
             // The nodes now run 0, 1, 2, 1, 2 and so on without meeting the head, so comparing
             // with the head cannot end this walk.
             m.SetField(l.nodes[2], "_Next", Pointer(l.nodes[1]));
         },
         0,
         {"0", "1", "2"}},
        {"... walked from the second",
         [](ScriptedMemory& m, const test::ScriptedList& l) {
             // The repeated node is the first one in the range; it must be returned once, not
             // again after node 2.
             m.SetField(l.nodes[2], "_Next", Pointer(l.nodes[1]));
         },
         1,
         {"1", "2"}},
        {"... from past its real end",
         [](ScriptedMemory& m, const test::ScriptedList& l) {
             // Index 5 could only be reached by going round the cycle, so the walk must stop while
             // still skipping and return nothing.
             m.SetField(l.nodes[2], "_Next", Pointer(l.nodes[1]));
         },
         5,
         {}},
        {"the first node links to itself",
         [](ScriptedMemory& m, const test::ScriptedList& l) {
             // The shortest cycle: the second step already lands on the node just read.
             m.SetField(l.nodes[0], "_Next", Pointer(l.nodes[0]));
         },
         0,
         {"0"}},
        {"a null link",
         [](ScriptedMemory& m, const test::ScriptedList& l) {
             // Zero is not the head's address, so it has to count as an end of its own.
             m.SetField(l.nodes[2], "_Next", "0x0");
         },
         0,
         {"0", "1", "2"}},
        {"an unmapped link",
         [](ScriptedMemory& m, const test::ScriptedList& l) {
             // The link reads as an ordinary address and only reads through it fail. No fourth,
             // empty element may appear, unlike a single failed value in an otherwise sound list,
             // which keeps its place as "".
             m.SetField(l.nodes[2], "_Next", Pointer(kUnmapped));
         },
         0,
         {"0", "1", "2"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto debugger = std::make_shared<ScriptedDebugger>();
        auto list = test::AddList(*debugger, "l", {"0", "1", "2"});
        debugger->WithMemory([&](ScriptedMemory& memory) {
            // 0x10000 is AddList's default base, where the list object and its _Size lie; another
            // base would leave the size intact.
            memory.SetField(0x10000, "_Size", kGarbageSize);
            c.corrupt(memory, list);
        });
        test::FakeViewer viewer;
        CListEvaluator evaluator(debugger);
        evaluator.SetVariableName("l");
        ASSERT_TRUE(evaluator.Prepare());
        evaluator.SetProgressWindow(viewer.Progress());
        ASSERT_TRUE(evaluator.Start(c.from, evaluator.GetSize()));
        ASSERT_TRUE(viewer.WaitDone());
        std::vector<std::string> values;
        for (int i = 0; i < evaluator.GetCount(); ++i) {
            values.push_back(evaluator.GetValue(i));
        }
        EXPECT_EQ(values, c.values);
        // The debugger is new for each case, so the count covers Prepare and this one walk.
        EXPECT_LT(debugger->EvaluationCount(), kMaxReads);
    }
}

struct TreeCase {
    const char* what;
    // Given the rightmost node's address.
    std::function<void(ScriptedMemory&, const test::ScriptedTree&, std::uint64_t)> corrupt;
};

TEST(WalkEndTest, ATreeEndsAtItsRealEnd) {
    const TreeCase cases[] = {
        {"only its size is garbage",
         [](ScriptedMemory&, const test::ScriptedTree&, std::uint64_t) {}},
        {"the rightmost node's right is the leftmost",
         [](ScriptedMemory& m, const test::ScriptedTree& t, std::uint64_t rightmost) {
             // After key 4 the walk would step back to key 0 and go round the tree again.
             m.SetField(rightmost, "_Right", Pointer(t.leftmost));
         }},
        {"a null right link",
         [](ScriptedMemory& m, const test::ScriptedTree&, std::uint64_t rightmost) {
             // Null differs from the address of the nil node, so a comparison with nil alone would
             // take it for a child.
             m.SetField(rightmost, "_Right", "0x0");
         }},
        {"an unmapped right link",
         [](ScriptedMemory& m, const test::ScriptedTree&, std::uint64_t rightmost) {
             m.SetField(rightmost, "_Right", Pointer(kUnmapped));
         }},
    };
    const std::vector<test::TreeEntry> entries = {{"0", "0"}, {"2", "1"}, {"4", "4"}};
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto debugger = std::make_shared<ScriptedDebugger>();
        auto tree = test::AddTree(*debugger, "t", entries, "0");
        debugger->WithMemory([&](ScriptedMemory& memory) {
            // The _Size field lies 0x10 into the object at AddTree's default base.
            memory.SetField(0x100000 + 0x10, "_Size", kGarbageSize);
            // The head's _Right holds the rightmost node's address as hexadecimal text, and stoull
            // in base 16 accepts its 0x prefix.
            c.corrupt(memory, tree,
                      std::stoull(*memory.Evaluate("(t)._Tr._Head->_Right"), nullptr, 16));
        });
        test::FakeViewer viewer;
        CTreeEvaluator evaluator(debugger);
        evaluator.SetVariableName("t");
        ASSERT_TRUE(evaluator.Prepare());
        evaluator.SetProgressWindow(viewer.Progress());
        ASSERT_TRUE(evaluator.Start(0, evaluator.GetSize()));
        ASSERT_TRUE(viewer.WaitDone());
        std::vector<std::pair<std::string, std::string>> pairs;
        for (int i = 0; i < evaluator.GetCount(); ++i) {
            pairs.emplace_back(evaluator.GetValue(i), evaluator.GetSecond(i));
        }
        EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{
                             {"0", "0"}, {"2", "1"}, {"4", "4"}}));
        EXPECT_LT(debugger->EvaluationCount(), kMaxReads);
    }
}

}  // namespace
}  // namespace qm::stlview
