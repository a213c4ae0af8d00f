/*
 * Checks how CVectorEvaluator works out a vector's size from pointers and reads its elements.
 * Prepare asks for _First, _Last and the address one element after _First, and the size is the
 * span divided by the element distance; Start then reads the elements by index. ScriptVector
 * supplies the three pointer replies, and a null one makes that expression fail.
 */
#include <gtest/gtest.h>

#include "EvaluatorHarness.h"
#include "host/standin/debugger/ScriptedDebugger.h"
#include "stlview/evaluator/CVectorEvaluator.h"

namespace qm::stlview {
namespace {

using host::standin::ScriptedDebugger;

void ScriptVector(ScriptedDebugger& debugger, const std::string& n, const char* first,
                  const char* second, const char* last) {
    debugger.SetReply("(" + n + ")._First",
                      first ? std::optional<std::string>(first) : std::nullopt);
    debugger.SetReply("((" + n + ")._First)+1",
                      second ? std::optional<std::string>(second) : std::nullopt);
    debugger.SetReply("(" + n + ")._Last", last ? std::optional<std::string>(last) : std::nullopt);
}

TEST(VectorEvaluatorTest, TheSizeIsTheSpanOverTheElementDistance) {
    struct Case {
        const char* first;
        const char* second;
        const char* last;
        bool prepared;
        int size;
    };
    // In the first case the span 0x20 over the distance 8 gives 4. The fourth has addresses with
    // the top bit set, negative as signed 64-bit numbers, and still gives 0x100 / 0x10 = 16.
    const Case cases[] = {
        {"0x1000", "0x1008", "0x1020", true, 4},
        {"0x7ffff7a44380", "0x7ffff7a44384", "0x7ffff7a44394", true, 5},  // 64-bit addresses
        {"0x0", "0x8", "0x0", true, 0},                                   // empty vector
        {"0xffffffff00000000", "0xffffffff00000010", "0xffffffff00000100", true, 16},
        {"0x1000", "0x1000", "0x1020", false, 0},  // distance 0: no division
        {"0x1000", nullptr, "0x1020", false, 0},   // distance fails
        {"{...}", "{...}", "{...}", false, 0},     // not pointers
        {nullptr, "0x1008", "0x1020", false, 0},
        {"0x1020", "0x1028", "0x1000", false, 0},  // last before first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first ? c.first : "(fails)") + " " +
                     (c.second ? c.second : "(fails)"));
        auto debugger = std::make_shared<ScriptedDebugger>();
        ScriptVector(*debugger, "v", c.first, c.second, c.last);
        CVectorEvaluator evaluator(debugger);
        evaluator.SetVariableName("v");
        EXPECT_EQ(evaluator.Prepare(), c.prepared);
        // The size is compared just after a successful Prepare; the 0 in the refused cases is a
        // filler.
        if (c.prepared) {
            EXPECT_EQ(evaluator.GetSize(), c.size);
        }
    }
}

TEST(VectorEvaluatorTest, WalksTheRangeByIndexFromFirst) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    // The name is itself a member access; the evaluator puts it in parentheses before adding
    // _First.
    ScriptVector(*debugger, "obj.v", "0x1000", "0x1008", "0x1020");
    for (int i = 0; i < 4; ++i) {
        debugger->SetReply("*((obj.v)._First+" + std::to_string(i) + ")", std::to_string(i) + ".5");
    }
    test::FakeViewer viewer;
    CVectorEvaluator evaluator(debugger);
    evaluator.SetVariableName("obj.v");
    ASSERT_TRUE(evaluator.Prepare());
    EXPECT_EQ(evaluator.GetKindCode(), 6);
    EXPECT_EQ(debugger->Log(),
              (std::vector<std::string>{"(obj.v)._First", "(obj.v)._Last", "((obj.v)._First)+1"}));
    evaluator.SetProgressWindow(viewer.Progress());
    debugger->ClearLog();
    // The range from 1 to 4 leaves out its end and so gives three values, with element 1 at index
    // 0.
    ASSERT_TRUE(evaluator.Start(1, 4));
    ASSERT_TRUE(viewer.WaitDone());
    EXPECT_EQ(debugger->Log(),
              (std::vector<std::string>{"*((obj.v)._First+1)", "*((obj.v)._First+2)",
                                        "*((obj.v)._First+3)"}));
    ASSERT_EQ(evaluator.GetCount(), 3);
    EXPECT_EQ(evaluator.GetValue(0), "1.5");
    EXPECT_EQ(evaluator.GetValue(2), "3.5");
    // An index in the whole vector: the last element read is 3, although its index among the
    // values is 2.
    EXPECT_EQ(viewer.progress->Position(), 3);
}

}  // namespace
}  // namespace qm::stlview
