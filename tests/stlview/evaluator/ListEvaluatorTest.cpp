/*
 * Runs CListEvaluator against a linked list laid out in scripted debugger memory and checks the
 * values it returns, the exact expressions it evaluates, and what it leaves in that memory. A case
 * adds a list, walks an index range and then reads values, log and progress. On long lists the
 * evaluator writes a node's address into the head's _Next to keep its expressions short, so the
 * tests also require that link to be put back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EvaluatorFixture.h"
#include "EvaluatorHarness.h"
#include "ScriptedContainers.h"
#include "stlview/evaluator/CListEvaluator.h"

namespace qm::stlview {
namespace {

using host::standin::ScriptedDebugger;
using host::standin::ScriptedMemory;
using test::AddList;
using test::Pointer;

// Values that are not their indices.
std::vector<std::string> Numbers(int count) {
    // Starts at 100, so element 3 reads "103" and an index returned in place of a value shows up
    // as a failure.
    return test::Numbers(count, 100);
}

class ListEvaluatorTest : public test::EvaluatorFixture<CListEvaluator> {
protected:
    std::vector<std::string> Results() {
        std::vector<std::string> out;
        for (int i = 0; i < evaluator.GetCount(); ++i) {
            out.push_back(evaluator.GetValue(i));
        }
        return out;
    }
    // Reads the link straight from the scripted memory, so the check does not depend on the
    // evaluator's own expressions.
    std::optional<std::string> HeadNext(const test::ScriptedList& list) {
        return debugger->WithMemory(
            [&](ScriptedMemory& memory) { return memory.Field(list.head, "_Next"); });
    }
};

TEST_F(ListEvaluatorTest, WalksFromTheHeadWithTheExpressionsOfTheLayout) {
    auto list = AddList(*debugger, "lst", Numbers(3));
    Walk("lst", 0, 3);

    // Two reads come before the loop, the first link and the head's address; each of the three
    // elements then costs one link and one value, giving eight.
    EXPECT_EQ(evaluator.GetSize(), 3);
    EXPECT_EQ(evaluator.GetKindCode(), 5);
    EXPECT_EQ(Results(), (std::vector<std::string>{"100", "101", "102"}));
    // Each node is compared with the head first: a list of garbage size
    // ends where it comes round.
    EXPECT_EQ(debugger->Log(), (std::vector<std::string>{
                                   "(lst)._Head->_Next",
                                   "(lst)._Head",
                                   "(lst)._Head->_Next",
                                   "(lst)._Head->_Next->_Value",
                                   "(lst)._Head->_Next->_Next",
                                   "(lst)._Head->_Next->_Next->_Value",
                                   "(lst)._Head->_Next->_Next->_Next",
                                   "(lst)._Head->_Next->_Next->_Next->_Value",
                               }));
    // Progress spans the requested range, and its position is the index of the last element read,
    // not the count.
    EXPECT_EQ(viewer.progress->Low(), 0);
    EXPECT_EQ(viewer.progress->High(), 3);
    EXPECT_EQ(viewer.progress->Position(), 2);
    EXPECT_EQ(HeadNext(list), Pointer(list.nodes[0])) << "nothing was parked";
}

TEST_F(ListEvaluatorTest, RebasesPastSixtyFourCharactersAndRestoresTheHead) {
    auto list = AddList(*debugger, "x", Numbers(30));
    Walk("x", 0, 30);

    EXPECT_EQ(Results(), Numbers(30));
    auto log = debugger->Log();
    std::vector<std::size_t> parks;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].rfind("(x)._Head->_Next=", 0) == 0) {
            parks.push_back(i);
        }
    }
    // After element 7 the path "(x)._Head" + 8 x "->_Next" has 65 characters;
    // from then on it is reset every 7 elements; the last write is the restore.
    ASSERT_EQ(parks.size(), 5u);
    // "(x)._Head" has 9 characters and each "->_Next" has 7, so the eighth link gives 9 + 56 = 65,
    // the first length above 64. The parked path "(x)._Head->_Next" has 16, and seven more steps
    // reach 65 again: hence nodes 7, 14, 21 and 28.
    std::string eighth = "(x)._Head";
    for (int i = 0; i < 8; ++i) {
        eighth += "->_Next";
    }
    EXPECT_EQ(eighth.size(), 65u);
    EXPECT_EQ(log[parks[0] - 1], eighth);
    EXPECT_EQ(log[parks[0]], "(x)._Head->_Next=" + Pointer(list.nodes[7]));
    EXPECT_EQ(log[parks[1]], "(x)._Head->_Next=" + Pointer(list.nodes[14]));
    EXPECT_EQ(log[parks[2]], "(x)._Head->_Next=" + Pointer(list.nodes[21]));
    EXPECT_EQ(log[parks[3]], "(x)._Head->_Next=" + Pointer(list.nodes[28]));
    EXPECT_EQ(log.back(), "(x)._Head->_Next=" + Pointer(list.nodes[0]));
    // The bound is a path still within 64, plus one "->_Next" (7) and one "->_Value" (8).
    for (const auto& expression : log) {
        EXPECT_LE(expression.size(), 64u + 7 + 8) << expression;
    }
    EXPECT_EQ(HeadNext(list), Pointer(list.nodes[0]));
}

TEST_F(ListEvaluatorTest, ARangeVisitsEarlierNodesWithoutReadingTheirValues) {
    AddList(*debugger, "lst", Numbers(6));
    Walk("lst", 3, 5);
    EXPECT_EQ(evaluator.GetCount(), 2);
    EXPECT_EQ(Results(), (std::vector<std::string>{"103", "104"}));
    // Elements 0 to 2 are only stepped over through _Next, so two value reads remain for the range
    // 3 to 5.
    auto log = debugger->Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& e) { return e.ends_with("->_Value"); }),
              2);
    EXPECT_EQ(viewer.progress->Low(), 3);
    EXPECT_EQ(viewer.progress->Position(), 4);
}

TEST_F(ListEvaluatorTest, AnEmptyListReadsOnlyItsFirstNodeAndWritesNothing) {
    AddList(*debugger, "e", {});
    Walk("e", 0, 0);
    EXPECT_EQ(evaluator.GetSize(), 0);
    // With nothing parked there is no restore either, so the log holds no assignment.
    EXPECT_EQ(debugger->Log(), (std::vector<std::string>{"(e)._Head->_Next", "(e)._Head"}));
}

TEST_F(ListEvaluatorTest, AFailedValueGivesEmptyTextAndTheWalkGoesOn) {
    auto list = AddList(*debugger, "lst", Numbers(3));
    // Only this one value fails while the links still read, so element 1 keeps its place as "" and
    // element 2 does not shift down.
    debugger->SetReply("(lst)._Head->_Next->_Next->_Value", std::nullopt);
    Walk("lst", 0, 3);
    EXPECT_EQ(Results(), (std::vector<std::string>{"100", "", "102"}));
    EXPECT_EQ(evaluator.GetValue(3), "") << "reads past the results are empty, not a crash";
    EXPECT_EQ(evaluator.GetValue(-1), "");
}

TEST_F(ListEvaluatorTest, PrepareFailsForANonListAndForANegativeSize) {
    evaluator.SetVariableName("nothing");
    EXPECT_FALSE(evaluator.Prepare());
    // The size reads well here but is below zero, which Prepare must refuse instead of taking it
    // as an element count.
    debugger->SetReply("(bad)._Size", "-4");
    evaluator.SetVariableName("bad");
    EXPECT_FALSE(evaluator.Prepare());
}

TEST_F(ListEvaluatorTest, TheSizeIsReadInTheDebuggersRadix) {
    // In radix 16 this is 1 * 16 + 10 = 26; parsed as decimal it would stop at the x and give 0.
    debugger->SetReply("(h)._Size", "0x1a");
    debugger->SetRadix(16);
    evaluator.SetVariableName("h");
    ASSERT_TRUE(evaluator.Prepare());
    EXPECT_EQ(evaluator.GetSize(), 26);
}

}  // namespace
}  // namespace qm::stlview
