#include <gtest/gtest.h>

#include <cstdio>

#include "EvaluatorHarness.h"
#include "FixtureSession.h"
#include "FixtureValues.h"
#include "stlview/evaluator/CEvaluatorSet.h"

namespace qm::stlview {
namespace {

using host::standin::GdbMiDebugger;

// Type list indexes.
enum Kind {
    kStdString = 0,
    kVector = 1,
    kMap = 2,
    kList = 6,
    kCString = 7,
    kComBstr = 8,
    kWide = 9,
    kBstrT = 10,
    kChar = 11
};

std::vector<std::string> ListValues(int count) {
    std::vector<std::string> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(std::to_string(fixture::ListValue(i)));
    }
    return values;
}

std::vector<std::pair<std::string, std::string>> MapPairs(int count, int (*key)(int),
                                                          bool withValues) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < count; ++i) {
        pairs.emplace_back(std::to_string(key(i)),
                           withValues ? std::to_string(fixture::MapValue(i)) : "");
    }
    return pairs;
}

// One gdb, stopped in the fixture's Checkpoint, for the whole suite.
class GdbFixtureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gdb_ = fixture::StartAtCheckpoint(&error_); }
    static void TearDownTestSuite() { gdb_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(gdb_) << error_;
        ASSERT_TRUE(gdb_->ReadsAhead()) << "these walks check the read-ahead answers too";
        set_ = std::make_unique<CEvaluatorSet>(gdb_, ui_);
    }
    void TearDown() override { set_.reset(); }

    // Prepares kind `kind` for `name` and walks all of it.
    CContainerEvaluator& WalkAll(int kind, const std::string& name) {
        CContainerEvaluator& evaluator = *set_->GetEvaluator(kind);
        evaluator.SetVariableName(name);
        EXPECT_TRUE(evaluator.Prepare()) << name;
        evaluator.SetProgressWindow(viewer_.Progress());
        EXPECT_TRUE(evaluator.Start(0, evaluator.GetSize()));
        EXPECT_TRUE(viewer_.WaitDone());
        return evaluator;
    }
    std::string Memory(const std::string& expression) {
        return set_->GetEvaluator(0)->EvaluateText(expression);
    }
    std::vector<std::string> Elements(CContainerEvaluator& evaluator) {
        std::vector<std::string> out;
        for (int i = 0; i < evaluator.GetCount(); ++i) {
            out.push_back(evaluator.GetValue(i));
        }
        return out;
    }
    std::vector<std::pair<std::string, std::string>> Pairs(CContainerEvaluator& evaluator) {
        std::vector<std::pair<std::string, std::string>> out;
        for (int i = 0; i < evaluator.GetCount(); ++i) {
            out.emplace_back(evaluator.GetValue(i), evaluator.GetSecond(i));
        }
        return out;
    }

    static std::shared_ptr<GdbMiDebugger> gdb_;
    static std::string error_;
    std::shared_ptr<test::AnsweringUi> ui_ = std::make_shared<test::AnsweringUi>(platform::IDYES);
    test::FakeViewer viewer_;
    std::unique_ptr<CEvaluatorSet> set_;
};

std::shared_ptr<GdbMiDebugger> GdbFixtureTest::gdb_;
std::string GdbFixtureTest::error_;

TEST_F(GdbFixtureTest, ListsGiveTheirValuesAndKeepTheirHead) {
    struct Case {
        const char* name;
        int count;
    };
    const Case cases[] = {
        {"smallList", fixture::kSmallCount},    {"holder.items", fixture::kSmallCount},
        {"*listPointer", fixture::kSmallCount}, {"emptyList", 0},
        {"longList", fixture::kLongCount},  // many parked pointers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string head = "(" + std::string(c.name) + ")._Head->_Next";
        std::string before = Memory(head);
        ASSERT_FALSE(before.empty());
        auto& evaluator = WalkAll(kList, c.name);
        EXPECT_EQ(evaluator.GetSize(), c.count);
        EXPECT_EQ(Elements(evaluator), ListValues(c.count));
        EXPECT_EQ(Memory(head), before);
    }
}

TEST_F(GdbFixtureTest, ARangeOfTheLongListStartsAtItsFrom) {
    CContainerEvaluator& evaluator = *set_->GetEvaluator(kList);
    evaluator.SetVariableName("longList");
    ASSERT_TRUE(evaluator.Prepare());
    evaluator.SetProgressWindow(viewer_.Progress());
    ASSERT_TRUE(evaluator.Start(250, 260));
    ASSERT_TRUE(viewer_.WaitDone());
    ASSERT_EQ(evaluator.GetCount(), 10);
    EXPECT_EQ(evaluator.GetValue(0), std::to_string(fixture::ListValue(250)));
    EXPECT_EQ(evaluator.GetValue(9), std::to_string(fixture::ListValue(259)));
}

TEST_F(GdbFixtureTest, TreesGiveTheirPairsInOrderAndKeepTheirLeftmostNil) {
    struct Case {
        const char* name;
        int count;
        int kindCode;
        int (*key)(int);
        bool withValues;
    };
    const Case cases[] = {
        {"smallMap", fixture::kSmallCount, 1, fixture::MapKey, true},
        {"multiMap", fixture::kSmallCount, 0, fixture::MultiKey, true},
        {"smallSet", fixture::kSmallCount, 2, fixture::MapKey, false},
        {"multiSet", fixture::kSmallCount, 3, fixture::MultiKey, false},
        {"emptyMap", 0, 1, fixture::MapKey, true},
        {"longMap", fixture::kLongCount, 1, fixture::MapKey, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string leftmostLeft = "(" + std::string(c.name) + ")._Tr._Head->_Left->_Left";
        std::string before = Memory(leftmostLeft);
        ASSERT_FALSE(before.empty());
        auto& evaluator = WalkAll(kMap, c.name);
        EXPECT_EQ(evaluator.GetKindCode(), c.kindCode);
        EXPECT_EQ(Pairs(evaluator), MapPairs(c.count, c.key, c.withValues));
        EXPECT_EQ(Memory(leftmostLeft), before);
    }
}

TEST_F(GdbFixtureTest, VectorsGiveTheirElements) {
    auto& doubles = WalkAll(kVector, "doubles");
    std::vector<std::string> expected;
    for (int i = 0; i < fixture::kSmallCount; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", fixture::DoubleValue(i));
        expected.push_back(text);
    }
    EXPECT_EQ(Elements(doubles), expected);
    auto& empty = WalkAll(kVector, "emptyVector");
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST_F(GdbFixtureTest, StringsOfEveryKindReadBackWhole) {
    struct Case {
        int kind;
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {kStdString, "greeting", fixture::kGreeting},
        {kStdString, "escaped", fixture::kEscaped},
        {kStdString, "longString", fixture::LongText(fixture::kLongTextLength)},
        {kCString, "mfcString", fixture::kGreeting},
        {kComBstr, "atlString", fixture::kWideText},
        {kBstrT, "bstrT", fixture::kGreeting},
        {kWide, "plainBstr", fixture::kWideText},
        {kWide, "wideText", fixture::kGreeting},
        {kChar, "narrowText", fixture::kGreeting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& evaluator = WalkAll(c.kind, c.name);
        EXPECT_EQ(evaluator.GetSize(), static_cast<int>(c.text.size()));
        EXPECT_EQ(evaluator.GetValue(0), c.text);
    }
    EXPECT_TRUE(ui_->Asked().empty());
}

TEST_F(GdbFixtureTest, AStringBeyond65536AsksOnceAndReadsOnWhenTold) {
    auto& evaluator = WalkAll(kChar, "hugeText");
    EXPECT_EQ(ui_->Asked().size(), 1u);
    EXPECT_EQ(evaluator.GetSize(), fixture::kHugeTextLength);
    EXPECT_EQ(evaluator.GetValue(0), fixture::LongText(fixture::kHugeTextLength));
}

TEST_F(GdbFixtureTest, KindsThatDoNotFitRefuseToPrepare) {
    struct Case {
        int kind;
        const char* name;
    };
    const Case cases[] = {
        {kList, "greeting"},   {kMap, "smallList"}, {kVector, "smallMap"},
        {kWide, "narrowText"}, {kChar, "wideText"}, {kStdString, "noSuchVariable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.name);
        CContainerEvaluator& evaluator = *set_->GetEvaluator(c.kind);
        evaluator.SetVariableName(c.name);
        EXPECT_FALSE(evaluator.Prepare());
    }
}

// The same walks with every expression sent to gdb as it is, and with the
// paths shortened but nothing read ahead: what the debugger remembers or
// reads ahead must not change any answer.
class GdbFixturePlainTest : public ::testing::TestWithParam<bool> {};

TEST_P(GdbFixturePlainTest, WalksGiveTheSameAnswersWithoutRememberedPaths) {
    const bool shortenPaths = GetParam();
    std::string error;
    auto gdb = fixture::StartAtCheckpoint(&error, shortenPaths, false);
    ASSERT_TRUE(gdb) << error;
    ASSERT_FALSE(gdb->ReadsAhead());
    CEvaluatorSet set(gdb);
    test::FakeViewer viewer;
    const std::size_t evaluations = gdb->EvaluationCount();
    const std::size_t commands = gdb->CommandCount();
    auto walk = [&](int kind, const char* name) -> CContainerEvaluator& {
        CContainerEvaluator& evaluator = *set.GetEvaluator(kind);
        evaluator.SetVariableName(name);
        EXPECT_TRUE(evaluator.Prepare());
        evaluator.SetProgressWindow(viewer.Progress());
        EXPECT_TRUE(evaluator.Start(0, evaluator.GetSize()));
        EXPECT_TRUE(viewer.WaitDone());
        return evaluator;
    };
    auto& list = walk(kList, "longList");
    ASSERT_EQ(list.GetCount(), fixture::kLongCount);
    for (int i = 0; i < fixture::kLongCount; ++i) {
        ASSERT_EQ(list.GetValue(i), std::to_string(fixture::ListValue(i))) << i;
    }
    auto& map = walk(kMap, "longMap");
    ASSERT_EQ(map.GetCount(), fixture::kLongCount);
    for (int i = 0; i < fixture::kLongCount; ++i) {
        ASSERT_EQ(map.GetValue(i), std::to_string(fixture::MapKey(i))) << i;
        ASSERT_EQ(map.GetSecond(i), std::to_string(fixture::MapValue(i))) << i;
    }
    EXPECT_EQ(set.GetEvaluator(0)->EvaluateText("(longMap)._Tr._Head->_Left->_Left"),
              set.GetEvaluator(0)->EvaluateText("(longMap)._Tr._Nil"));
    if (!shortenPaths) {
        // Every evaluation went to gdb, and each Prepare read the radix.
        EXPECT_EQ(gdb->CommandCount() - commands, gdb->EvaluationCount() - evaluations + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(PlainAndShortened, GdbFixturePlainTest, ::testing::Bool());

}  // namespace
}  // namespace qm::stlview
