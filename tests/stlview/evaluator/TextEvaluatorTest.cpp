/*
 * Checks how the text evaluators find a string's length and read its characters through scripted
 * debugger replies. Some kinds evaluate a stored length, while kinds 9 and 11 probe the first
 * character and then scan for the end. Start reads the text in pieces of 100, and GetValue(i)
 * gives the text from position i on. The order of calls is name, Prepare, progress window, Start,
 * and the values are looked at after WaitDone.
 */
#include <gtest/gtest.h>

#include "EvaluatorHarness.h"
#include "ScriptedContainers.h"
#include "stlview/evaluator/CEvaluatorSet.h"
#include "stlview/evaluator/CTextEvaluator.h"
#include "stlview/evaluator/TextEvaluators.h"

namespace qm::stlview {
namespace {

using host::standin::ScriptedDebugger;
using test::AddTextReplies;

// Cycles through the alphabet. As 100 is not a multiple of 26, the piece at offset 100 starts with
// 'w', so a dropped or repeated piece changes the text.
std::string Letters(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text.push_back(static_cast<char>('a' + i % 26));
    }
    return text;
}

class TextEvaluatorTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedDebugger> debugger = std::make_shared<ScriptedDebugger>();
    std::shared_ptr<test::AnsweringUi> ui = std::make_shared<test::AnsweringUi>(platform::IDYES);
    test::FakeViewer viewer;
    CEvaluatorSet set{debugger, ui};

    // Uses EXPECT because gtest's ASSERT macros do not work in a function that returns a value.
    // The log is cleared after Prepare, so it holds the reads of the walk and not the length
    // expression.
    CContainerEvaluator& Read(int kind, const std::string& name) {
        CContainerEvaluator& evaluator = *set.GetEvaluator(kind);
        evaluator.SetVariableName(name);
        EXPECT_TRUE(evaluator.Prepare());
        evaluator.SetProgressWindow(viewer.Progress());
        debugger->ClearLog();
        EXPECT_TRUE(evaluator.Start(0, evaluator.GetSize()));
        EXPECT_TRUE(viewer.WaitDone());
        return evaluator;
    }
};

TEST_F(TextEvaluatorTest, EachStoredLengthKindHasItsLengthAndReadExpressions) {
    struct Case {
        int kind;
        const char* lengthExpression;
        const char* pattern;
    };
    // The wide kinds (8 and 10) halve the stored number, which counts bytes, and read with su; the
    // narrow kinds take the number as it is and read with s.
    const Case cases[] = {
        {0, "(s)._Len", "(char *)((%s)._Ptr+%d),s"},
        {7, "*((int*)((s).m_pchData)-2)", "(char *)((%s).m_pchData+%d),s"},
        {8, "*((int *)(s).m_str-1)/2", "((%s).m_str+%d),su"},
        {10, "*((int*)((s).m_Data->m_wstr)-1)/2", "((%s).m_Data->m_wstr+%d),su"},
    };
    const std::string text = Letters(130);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A debugger per case keeps the replies scripted for one kind from answering another
        // kind's expressions.
        auto fresh = std::make_shared<ScriptedDebugger>();
        CEvaluatorSet own(fresh);
        fresh->SetReply(c.lengthExpression, "130");
        AddTextReplies(*fresh, c.pattern, "s", text);
        CContainerEvaluator& evaluator = *own.GetEvaluator(c.kind);
        evaluator.SetVariableName("s");
        ASSERT_TRUE(evaluator.Prepare());
        EXPECT_EQ(evaluator.GetSize(), 130);
        EXPECT_EQ(evaluator.GetKindCode(), 4);
        evaluator.SetProgressWindow(viewer.Progress());
        ASSERT_TRUE(evaluator.Start(0, 130));
        ASSERT_TRUE(viewer.WaitDone());
        EXPECT_EQ(evaluator.GetValue(0), text);
        // With 130 characters the walk needs a second piece; position 120 lies inside it and
        // leaves ten characters.
        EXPECT_EQ(evaluator.GetValue(120), text.substr(120));
        EXPECT_EQ(evaluator.GetSecond(0), text);
    }
}

TEST_F(TextEvaluatorTest, ReadsInChunksOfAHundredAndNeverKeepsAQuote) {
    struct Case {
        std::size_t length;
        std::vector<std::string> reads;
    };
    // The walk makes length / 100 + 1 reads: 3 for 250, also 3 for 200, where the last reply is
    // empty, and 1 for an empty text.
    const Case cases[] = {
        {250, {"(char *)((t)._Ptr+0),s", "(char *)((t)._Ptr+100),s", "(char *)((t)._Ptr+200),s"}},
        {200, {"(char *)((t)._Ptr+0),s", "(char *)((t)._Ptr+100),s", "(char *)((t)._Ptr+200),s"}},
        {0, {"(char *)((t)._Ptr+0),s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text = Letters(c.length);
        debugger->SetReply("(t)._Len", std::to_string(c.length));
        AddTextReplies(*debugger, "(char *)((%s)._Ptr+%d),s", "t", text);
        auto& evaluator = Read(0, "t");
        EXPECT_EQ(debugger->Log(), c.reads);
        EXPECT_EQ(evaluator.GetValue(0), text);
    }
}

TEST_F(TextEvaluatorTest, AReplyLongerThanAChunkContributesExactlyAHundred) {
    debugger->SetReply("(t)._Len", "150");
    debugger->SetReply("(char *)((t)._Ptr+0),s", "\"" + Letters(120) + "\"");
    debugger->SetReply("(char *)((t)._Ptr+100),s", "\"xyz\"");
    auto& evaluator = Read(0, "t");
    // The 20 extra characters are cut, as offset 100 is read on its own. The value ends up with
    // 103 characters, although the stored length says 150.
    EXPECT_EQ(evaluator.GetValue(0), Letters(100) + "xyz");
}

TEST_F(TextEvaluatorTest, ASecondWalkOverAnotherVariableGivesOnlyItsText) {
    debugger->SetReply("(a)._Len", "5");
    AddTextReplies(*debugger, "(char *)((%s)._Ptr+%d),s", "a", "first");
    debugger->SetReply("(b)._Len", "6");
    AddTextReplies(*debugger, "(char *)((%s)._Ptr+%d),s", "b", "second");
    Read(0, "a");
    auto& evaluator = Read(0, "b");
    EXPECT_EQ(evaluator.GetValue(0), "second");
    EXPECT_EQ(evaluator.GetValue(3), "ond");
    // Position 6 is just past the last character and 60 far beyond it; both give empty text.
    EXPECT_EQ(evaluator.GetValue(6), "");
    EXPECT_EQ(evaluator.GetValue(60), "");
}

TEST_F(TextEvaluatorTest, TheProbeTellsNarrowFromWide) {
    struct Case {
        const char* probe;
        bool narrow;
        bool wide;
    };
    const Case cases[] = {
        {"72 'H'", true, false}, {"72", false, true},
        {"0x1000", false, true},  // one number converted: read as a 16-bit unit
        {"{...}", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe);
        // An empty probe text stands for an evaluation that fails. Both text patterns are scripted
        // in each case, so the probe alone decides.
        debugger->SetReply("*p", c.probe[0] ? std::optional<std::string>(c.probe) : std::nullopt);
        AddTextReplies(*debugger, "(char *)((%s)+%d),s", "p", "Hi");
        AddTextReplies(*debugger, "((%s)+%d),su", "p", "Hi");
        auto* narrow = set.GetEvaluator(11);
        auto* wide = set.GetEvaluator(9);
        narrow->SetVariableName("p");
        wide->SetVariableName("p");
        EXPECT_EQ(narrow->Prepare(), c.narrow);
        EXPECT_EQ(wide->Prepare(), c.wide);
        if (c.narrow) {
            EXPECT_EQ(narrow->GetSize(), 2);
        }
        if (c.wide) {
            EXPECT_EQ(wide->GetSize(), 2);
        }
    }
    EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(TextEvaluatorTest, TheLengthScanAsksOnceBeyond65536) {
    struct Case {
        int answer;
        int size;
    };
    // The scan moves 100 at a time, so the first length beyond 65536 is 65600, where a No stops
    // it. After a Yes it runs on to 70000 without a second question.
    const Case cases[] = {{platform::IDYES, 70000}, {platform::IDNO, 65600}};
    const std::string text = Letters(70000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        auto fresh = std::make_shared<ScriptedDebugger>();
        auto answering = std::make_shared<test::AnsweringUi>(c.answer);
        CEvaluatorSet own(fresh, answering);
        fresh->SetReply("*huge", "97 'a'");
        AddTextReplies(*fresh, "(char *)((%s)+%d),s", "huge", text);
        auto* evaluator = own.GetEvaluator(11);
        evaluator->SetVariableName("huge");
        ASSERT_TRUE(evaluator->Prepare());
        EXPECT_EQ(evaluator->GetSize(), c.size);
        auto asked = answering->Asked();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text,
                  "Size of string more then 65536 symbols.\r\nContinue size calculation?");
        EXPECT_EQ(asked[0].caption, "Warning");
        EXPECT_EQ(asked[0].type, platform::MB_ICONWARNING | platform::MB_YESNO);
    }
}

TEST_F(TextEvaluatorTest, AFailedScanStepEndsTheScanWithTheLengthReached) {
    debugger->SetReply("*w", "87");
    AddTextReplies(*debugger, "((%s)+%d),su", "w", Letters(300));
    // Has to follow AddTextReplies, which scripts a normal reply for the same expression. Offsets
    // 0 and 100 still answer in full, so the scan has reached 200.
    debugger->SetReply("((w)+200),su", std::nullopt);
    auto* wide = set.GetEvaluator(9);
    wide->SetVariableName("w");
    ASSERT_TRUE(wide->Prepare());
    EXPECT_EQ(wide->GetSize(), 200);
}

TEST_F(TextEvaluatorTest, WideTextCountsUtf16Units) {
    const std::string text =
        "a\xC3\xA9"
        "b\xE2\x82\xAC";  // a é b €: 4 units, 7 bytes
    debugger->SetReply("*((int *)(c).m_str-1)/2", "4");
    AddTextReplies(*debugger, "((%s).m_str+%d),su", "c", text);
    auto& evaluator = Read(8, "c");
    EXPECT_EQ(evaluator.GetValue(0), text);
    // Unit 2 is the b, which lies at byte 3, since é takes one unit but two bytes.
    EXPECT_EQ(evaluator.GetValue(2), "b\xE2\x82\xAC");
}

TEST_F(TextEvaluatorTest, ANegativeStoredLengthFailsPrepare) {
    debugger->SetReply("(g)._Len", "-12");
    auto* evaluator = set.GetEvaluator(0);
    evaluator->SetVariableName("g");
    EXPECT_FALSE(evaluator->Prepare());
}

// The program's bytes come back as they are, also where a chunk of 100
// ends inside a UTF-8 character, and count as its characters.
TEST_F(TextEvaluatorTest, NarrowTextKeepsItsBytesAcrossChunks) {
    // In the first text the two bytes of é are bytes 99 and 100, so the first piece ends between
    // them. GetValue(100) then starts with the second of them.
    const std::string texts[] = {
        std::string(99, 'a') + "\xC3\xA9" + std::string(150, 'b'),
        std::string(120, '\xE9') + "tail",  // Windows-1252, not UTF-8
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        debugger->SetReply("(s)._Len", std::to_string(text.size()));
        AddTextReplies(*debugger, "(char *)((%s)._Ptr+%d),s", "s", text);
        auto& evaluator = Read(0, "s");
        EXPECT_EQ(evaluator.GetSize(), static_cast<int>(text.size()));
        EXPECT_EQ(evaluator.GetValue(0), text);
        EXPECT_EQ(evaluator.GetValue(100), text.substr(100));
    }
}

}  // namespace
}  // namespace qm::stlview
