/*
 * Checks a debugger that answers from a small memory model in place of a running process. Evaluate
 * prefers a fixed reply and otherwise walks member paths through the variables, fields and
 * embedded structs of ScriptedMemory. Assignments write to that same model, so later reads see
 * them, and tests reach it through the callback given to WithMemory.
 */
#include <gtest/gtest.h>

#include "host/standin/debugger/ScriptedDebugger.h"
#include "platform/text/Encoding.h"

namespace qm::host::standin {
namespace {

// Any result but S_OK becomes nullopt, which keeps a failed evaluation apart from an empty answer.
std::optional<std::string> Eval(ScriptedDebugger& debugger, const std::string& expression) {
    std::u16string value;
    if (debugger.Evaluate(platform::NarrowToUtf16(expression), &value) != platform::S_OK) {
        return std::nullopt;
    }
    return platform::Utf16ToUtf8(value);
}

class ScriptedDebuggerTest : public ::testing::Test {
protected:
    // v = { _Head -> node a -> node b }, with an embedded struct _Tr.
    void SetUp() override {
        // The node at 0x300 links back to 0x200, so a path can take as many _Next steps as a test
        // likes. The struct _Tr has an address of its own, 0x400, under which its fields are
        // stored.
        debugger.WithMemory([](ScriptedMemory& m) {
            m.SetVariable("v", 0x100);
            m.SetField(0x100, "_Head", "0x200");
            m.SetField(0x200, "_Next", "0x300");
            m.SetField(0x300, "_Next", "0x200");
            m.SetField(0x300, "_Value", "42");
            m.SetStruct(0x100, "_Tr", 0x400);
            m.SetField(0x400, "_Size", "7");
        });
    }
    ScriptedDebugger debugger;
};

TEST_F(ScriptedDebuggerTest, AnswersMemberPathsThroughTheModel) {
    struct Case {
        const char* expression;
        std::optional<std::string> expected;
    };
    // The longest path goes from 0x200 to 0x300, back to 0x200 and again to 0x300, where _Value is
    // 42. A struct has no single value and shows as {...}. Comparisons, dereferences and
    // unbalanced parentheses are not member paths, so they fail unless a reply is set for them.
    const Case cases[] = {
        {"v._Head", "0x200"},
        {"(v)._Head->_Next", "0x300"},
        {"((v)._Head->_Next)->_Value", "42"},
        {"(v)._Head->_Next->_Next->_Next->_Value", "42"},
        {"(v)._Tr._Size", "7"},
        {"(v)._Tr", "{...}"},
        {"(v)._Missing", std::nullopt},
        {"w._Head", std::nullopt},
        {"(v)._Head->_Next->_Value->_Next", std::nullopt},  // 42 is not a pointer
        {"(v)._Head->_Missing", std::nullopt},
        {"(v)._Head->_Next==0x0", std::nullopt},
        {"(v._Head", std::nullopt},
        {"*((v)._First+1)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(Eval(debugger, c.expression), c.expected);
    }
}

TEST_F(ScriptedDebuggerTest, AssignmentsChangeLaterAnswers) {
    // An assignment answers with the value it stored. Node 0x200 now points to itself, so one more
    // _Next gives 0x200 again.
    EXPECT_EQ(Eval(debugger, "(v)._Head->_Next=0x200"), "0x200");
    EXPECT_EQ(Eval(debugger, "(v)._Head->_Next->_Next"), "0x200") << "the node now loops";
    EXPECT_FALSE(Eval(debugger, "(v)._Tr=0x1")) << "a struct is not assignable";
    EXPECT_FALSE(Eval(debugger, "(v)._Head->_Next="));
    // The field still holds the first assignment's value, so the one with nothing after the = sign
    // changed nothing.
    EXPECT_EQ(debugger.WithMemory([](ScriptedMemory& m) { return m.Field(0x200, "_Next"); }),
              "0x200");
}

TEST_F(ScriptedDebuggerTest, FixedRepliesWinAndEverythingAskedIsLogged) {
    // The model would answer 0x200 here, so 0xdead proves that the reply wins. A nullopt reply
    // scripts a failure, and a suffix such as ,s is part of the text to match.
    debugger.SetReply("(v)._Head", "0xdead");
    debugger.SetReply("*p", std::nullopt);
    debugger.SetReply("(char *)((s)._Ptr+0),s", "\"abc\"");
    EXPECT_EQ(Eval(debugger, "(v)._Head"), "0xdead");
    EXPECT_FALSE(Eval(debugger, "*p"));
    EXPECT_EQ(Eval(debugger, "(char *)((s)._Ptr+0),s"), "\"abc\"");
    // The log keeps the order of the questions and includes the one that failed.
    EXPECT_EQ(debugger.Log(),
              (std::vector<std::string>{"(v)._Head", "*p", "(char *)((s)._Ptr+0),s"}));
    debugger.ClearLog();
    EXPECT_EQ(debugger.EvaluationCount(), 0u);
}

TEST_F(ScriptedDebuggerTest, ReportsTheStateAndRadixItIsGiven) {
    std::int32_t value = 0;
    ASSERT_EQ(debugger.State(&value), platform::S_OK);
    // The state is 1 until SetState changes it.
    EXPECT_EQ(value, 1);
    debugger.SetState(0);
    debugger.SetRadix(16);
    debugger.State(&value);
    EXPECT_EQ(value, 0);
    debugger.DefaultRadix(&value);
    EXPECT_EQ(value, 16);
    EXPECT_EQ(debugger.State(nullptr), platform::E_POINTER);
}

}  // namespace
}  // namespace qm::host::standin
