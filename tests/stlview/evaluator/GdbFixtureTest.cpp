/*
 * Walks the containers and strings of a fixture program stopped in a real gdb, and compares the
 * results with values computed here from the same fixture functions. The suite shares one gdb
 * session while each test gets its own evaluator set, and WalkAll takes an evaluator through
 * naming, Prepare, Start and the done notice. Walks borrow pointer fields inside the program, so
 * several tests read such a field before and after. The two tests outside the suite start their
 * own sessions, one to load two programs in turn, the other to compare walks with and without the
 * snapshot.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
    // These are positions for CEvaluatorSet::GetEvaluator, not the codes GetKindCode returns: a
    // list is asked for as 6, and a set or multimap is also walked through kMap and tells its real
    // kind by its code after Prepare.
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

// The expected texts of the first `count` elements. The big vector is filled by the same rule as
// the lists, so it is checked against this too.
std::vector<std::string> ListValues(int count) {
    std::vector<std::string> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(std::to_string(fixture::ListValue(i)));
    }
    return values;
}

// The expected pairs in walk order. `key` is passed in because the multi containers follow another
// key rule than the plain ones. Without values the second text is empty, which is what GetSecond
// has to give for a set.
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
    // A failed start leaves gdb_ null and its reason in error_, and SetUp then fails each test
    // with that reason.
    static void SetUpTestSuite() { gdb_ = fixture::StartAtCheckpoint(&error_); }
    // The session is released here, not left to the destruction of statics at program exit.
    static void TearDownTestSuite() { gdb_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(gdb_) << error_;
        ASSERT_TRUE(gdb_->UsesSnapshot()) << "these walks check the snapshot's answers too";
        // A new set for each test, so no evaluator carries a name, results or state over from the
        // test before. The gdb session does carry over, which is why walks have to leave the
        // program's memory as they found it.
        set_ = std::make_unique<CEvaluatorSet>(gdb_, ui_);
    }
    void TearDown() override { set_.reset(); }

    // Prepares kind `kind` for `name` and walks all of it.
    CContainerEvaluator& WalkAll(int kind, const std::string& name) {
        // The checks in here are EXPECTs because the function returns a reference, and a fatal
        // ASSERT needs a void function. After a failed Prepare the walk is therefore still tried.
        CContainerEvaluator& evaluator = *set_->GetEvaluator(kind);
        evaluator.SetVariableName(name);
        EXPECT_TRUE(evaluator.Prepare()) << name;
        evaluator.SetProgressWindow(viewer_.Progress());
        // The size is asked for after Prepare, which is what determines it for the named variable.
        EXPECT_TRUE(evaluator.Start(0, evaluator.GetSize()));
        EXPECT_TRUE(viewer_.WaitDone());
        // The evaluator belongs to set_, so the reference shows these results only until the next
        // walk of the same kind.
        return evaluator;
    }
    // EvaluateText takes a whole expression and needs no variable name, so the evaluator at index
    // 0 serves for reading the program's memory whatever kind the test walks.
    std::string Memory(const std::string& expression) {
        return set_->GetEvaluator(0)->EvaluateText(expression);
    }
    // Copies the results of the last walk. Index 0 is the first element of the walked range, not
    // necessarily of the container.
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

    // Static because the suite functions run without a test object. The members below it are made
    // anew for each test.
    static std::shared_ptr<GdbMiDebugger> gdb_;
    static std::string error_;
    // Answers yes to every question. Being new for each test, it has recorded only that test's
    // questions.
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
        // The head's _Next is the field a list walk borrows for its parked pointers, so its text
        // before the walk is what must be there afterwards.
        std::string head = "(" + std::string(c.name) + ")._Head->_Next";
        std::string before = Memory(head);
        // An empty text means the field could not be read, and two empty texts would compare equal
        // without showing anything.
        ASSERT_FALSE(before.empty());
        auto& evaluator = WalkAll(kList, c.name);
        EXPECT_EQ(evaluator.GetSize(), c.count);
        EXPECT_EQ(Elements(evaluator), ListValues(c.count));
        EXPECT_EQ(Memory(head), before);
        EXPECT_EQ(Memory("*&" + head), before) << "as gdb itself reads it";
    }
}

TEST_F(GdbFixtureTest, ARangeOfTheLongListStartsAtItsFrom) {
    CContainerEvaluator& evaluator = *set_->GetEvaluator(kList);
    evaluator.SetVariableName("longList");
    ASSERT_TRUE(evaluator.Prepare());
    evaluator.SetProgressWindow(viewer_.Progress());
    ASSERT_TRUE(evaluator.Start(250, 260));
    ASSERT_TRUE(viewer_.WaitDone());
    // The range leaves out its end: 250 to 260 gives elements 250 to 259, so result 9 is element
    // 259.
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
    // The kind code is what Prepare worked out from the variable's type: 0 for a multimap, 1 for a
    // map, 2 for a set and 3 for a multiset, all from the same evaluator.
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
        // In a sound tree the leftmost node has no left child, and a walk parks its pointers in
        // that field. Left unrestored, the program would follow it into the middle of its own
        // tree.
        std::string leftmostLeft = "(" + std::string(c.name) + ")._Tr._Head->_Left->_Left";
        std::string before = Memory(leftmostLeft);
        ASSERT_FALSE(before.empty());
        auto& evaluator = WalkAll(kMap, c.name);
        EXPECT_EQ(evaluator.GetKindCode(), c.kindCode);
        EXPECT_EQ(Pairs(evaluator), MapPairs(c.count, c.key, c.withValues));
        EXPECT_EQ(Memory(leftmostLeft), before);
        EXPECT_EQ(Memory("*&" + leftmostLeft), before) << "as gdb itself reads it";
    }
}

TEST_F(GdbFixtureTest, VectorsGiveTheirElements) {
    auto& doubles = WalkAll(kVector, "doubles");
    std::vector<std::string> expected;
    for (int i = 0; i < fixture::kSmallCount; ++i) {
        char text[32];
        // gdb prints a double in its short form, such as 0.5, where std::to_string would give
        // 0.500000. With six significant digits a %g text fits easily into 32 characters.
        std::snprintf(text, sizeof text, "%g", fixture::DoubleValue(i));
        expected.push_back(text);
    }
    EXPECT_EQ(Elements(doubles), expected);
    // This is the same evaluator that `doubles` refers to, so the elements had to be compared
    // before this walk replaced them.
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
        // The program's bytes, whatever they encode, counted as its characters.
        {kStdString, "accented", fixture::AccentedText()},
        {kStdString, "singleByte", fixture::SingleByteText()},
        {kChar, "accentedText", fixture::AccentedText()},
        {kChar, "singleByteText", fixture::SingleByteText()},
        // Up to where the memory can no longer be read.
        {kChar, "edgeText", std::string(fixture::kEdgeLength, 'x')},
        {kWide, "edgeWide", std::string(fixture::kEdgeLength, 'w')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& evaluator = WalkAll(c.kind, c.name);
        EXPECT_EQ(evaluator.GetSize(), static_cast<int>(c.text.size()));
        // A text evaluator's value at 0 is the text from its first character on, so this one
        // comparison covers all of it.
        EXPECT_EQ(evaluator.GetValue(0), c.text);
    }
    // None of these texts is long enough to bring up the question about reading on.
    EXPECT_TRUE(ui_->Asked().empty());
}

TEST_F(GdbFixtureTest, AStringBeyond65536AsksOnceAndReadsOnWhenTold) {
    auto& evaluator = WalkAll(kChar, "hugeText");
    // One question for Prepare and the walk together: the yes has to hold for the rest of the text
    // and not be asked for again at a later step.
    EXPECT_EQ(ui_->Asked().size(), 1u);
    EXPECT_EQ(evaluator.GetSize(), fixture::kHugeTextLength);
    EXPECT_EQ(evaluator.GetValue(0), fixture::LongText(fixture::kHugeTextLength));
}

TEST_F(GdbFixtureTest, KindsThatDoNotFitRefuseToPrepare) {
    struct Case {
        int kind;
        const char* name;
    };
    // The first three name a container of another shape, the next two swap narrow and wide text,
    // and the last names nothing in the program. Each must be turned down by Prepare, before a
    // walk could read memory by the wrong layout.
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

// More nodes than a snapshot holds: it starts again from where the walk
// is, and the walk still costs a few commands per some thousand nodes.
TEST_F(GdbFixtureTest, AWalkPastWhatTheSnapshotHoldsStaysCheap) {
    CContainerEvaluator& evaluator = *set_->GetEvaluator(kList);
    evaluator.SetVariableName("hugeList");
    ASSERT_TRUE(evaluator.Prepare());
    evaluator.SetProgressWindow(viewer_.Progress());
    // Taken after Prepare, so the limit below applies to the walk alone.
    const std::size_t commands = gdb_->CommandCount();
    // Only ten values are kept, but a list can be entered only at its head, so the walk must still
    // pass 70000 nodes to reach them.
    ASSERT_TRUE(evaluator.Start(70000, 70010));
    ASSERT_TRUE(viewer_.WaitDone());
    ASSERT_EQ(evaluator.GetCount(), 10);
    EXPECT_EQ(evaluator.GetValue(9), std::to_string(fixture::ListValue(70009)));
    // Even one command per thousand nodes would come to about 70, so the limit leaves some room
    // but rules out a command per node.
    EXPECT_LT(gdb_->CommandCount() - commands, 100u);
    // Fewer nodes held than were passed shows that the snapshot was started again on the way and
    // did not simply grow to cover the list.
    EXPECT_LT(gdb_->SnapshotNodes(), 70000u);
}

// A vector's elements and a string's characters are read ahead by the
// thousand: a walk of ten thousand costs a few gdb commands, not one an
// element or a hundred characters.
TEST_F(GdbFixtureTest, VectorsAndStringsAreReadInAFewCommands) {
    struct Case {
        int kind;
        const char* name;
    };
    const Case cases[] = {{kVector, "bigVector"}, {kStdString, "bigString"}, {kComBstr, "bigBstr"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before WalkAll, so here the limit of 20 covers Prepare as well as the walk.
        const std::size_t commands = gdb_->CommandCount();
        auto& evaluator = WalkAll(c.kind, c.name);
        EXPECT_EQ(evaluator.GetSize(), fixture::kBigCount);
        EXPECT_LT(gdb_->CommandCount() - commands, 20u);
    }
    // Walked again outside the counted part, to show that reading ahead gives the right contents
    // and not just few commands.
    auto& vector = WalkAll(kVector, "bigVector");
    EXPECT_EQ(Elements(vector), ListValues(fixture::kBigCount));
    auto& text = WalkAll(kComBstr, "bigBstr");
    EXPECT_EQ(text.GetValue(0), fixture::LongText(fixture::kBigCount));
}

// A second program whose list nodes have the same tag as the first one's
// but char values: nothing learnt of the first program may shape the
// second one's answers.
TEST(GdbReloadTest, AProgramLoadedAfterAnotherIsPrintedByItsOwnTypes) {
    auto started = GdbMiDebugger::Start();
    ASSERT_TRUE(started) << started.status().Message();
    std::shared_ptr<GdbMiDebugger> gdb = *started;
    // One set and one gdb serve both programs, so whatever either remembers of the first is still
    // there when the second is loaded.
    CEvaluatorSet set(gdb);
    test::FakeViewer viewer;
    struct Program {
        const char* path;
        std::vector<std::string> values;
    };
    // The numbers are the same in both, and only the printed form differs: an int 97 gives 97, a
    // char gives 97 'a'. A type remembered from the first program would show at once in the
    // second.
    const Program programs[] = {
        {QM_RELOAD_INT_PATH, {"97", "98", "99"}},
        {QM_RELOAD_CHAR_PATH, {"97 'a'", "98 'b'", "99 'c'"}},
    };
    for (const Program& program : programs) {
        SCOPED_TRACE(program.path);
        // The breakpoint is set in the program just loaded and before it runs, so the program
        // stops at Checkpoint with its list filled.
        ASSERT_TRUE(gdb->LoadProgram(program.path));
        ASSERT_TRUE(gdb->InsertBreakpoint("Checkpoint"));
        ASSERT_TRUE(gdb->Run());
        CContainerEvaluator& evaluator = *set.GetEvaluator(kList);
        evaluator.SetVariableName("values");
        ASSERT_TRUE(evaluator.Prepare());
        evaluator.SetProgressWindow(viewer.Progress());
        ASSERT_TRUE(evaluator.Start(0, evaluator.GetSize()));
        ASSERT_TRUE(viewer.WaitDone());
        std::vector<std::string> values;
        for (int i = 0; i < evaluator.GetCount(); ++i) {
            values.push_back(evaluator.GetValue(i));
        }
        EXPECT_EQ(values, program.values);
    }
}

// Every walk with the snapshot and with every expression sent to gdb as it
// is: the snapshot must not change a single answer, on any kind and on any
// type of element value.
TEST(GdbSnapshotOnOffTest, EveryWalkGivesTheSameAnswersWithAndWithoutTheSnapshot) {
    struct Walked {
        int size = 0;
        int kindCode = 0;
        std::vector<std::pair<std::string, std::string>> results;
        std::string kept;  // the parked field after the walk
    };
    // Members go in reverse order, so the evaluators are destroyed before the session drops its
    // own hold on the debugger they ask.
    struct Session {
        std::shared_ptr<GdbMiDebugger> gdb;
        std::unique_ptr<CEvaluatorSet> set;
        test::FakeViewer viewer;
    };
    std::string error;
    Session sessions[2];
    // The session with the snapshot goes to index 0 and the one without to index 1. Each has its
    // own gdb and its own copy of the program, so neither can see what the other's walks change.
    for (bool on : {true, false}) {
        Session& session = sessions[on ? 0 : 1];
        session.gdb = fixture::StartAtCheckpoint(&error, on);
        ASSERT_TRUE(session.gdb) << error;
        ASSERT_EQ(session.gdb->UsesSnapshot(), on);
        session.set = std::make_unique<CEvaluatorSet>(session.gdb);
    }
    auto walk = [](Session& session, int kind, const std::string& name, const std::string& kept) {
        Walked out;
        CContainerEvaluator& evaluator = *session.set->GetEvaluator(kind);
        evaluator.SetVariableName(name);
        EXPECT_TRUE(evaluator.Prepare());
        evaluator.SetProgressWindow(session.viewer.Progress());
        EXPECT_TRUE(evaluator.Start(0, evaluator.GetSize()));
        EXPECT_TRUE(session.viewer.WaitDone());
        out.size = evaluator.GetSize();
        out.kindCode = evaluator.GetKindCode();
        // A text's value at i is the text from i on: its whole text says all.
        const int count =
            evaluator.GetKindCode() == 4 ? std::min(evaluator.GetCount(), 1) : evaluator.GetCount();
        for (int i = 0; i < count; ++i) {
            out.results.emplace_back(evaluator.GetValue(i), evaluator.GetSecond(i));
        }
        // Read once the walk is done, so a pointer left parked in one session would show as a
        // difference between the two.
        out.kept = evaluator.EvaluateText(kept);
        return out;
    };
    struct Case {
        int kind;
        const char* name;
        const char* firstValue;  // the first element, to show the walk read something
    };
    // The first value is null where the container is empty or where the test does not pin down the
    // text. Such cases still compare both sessions with each other.
    const Case cases[] = {
        {kList, "longList", "1"},
        {kList, "holder.items", "1"},
        {kList, "*listPointer", "1"},
        {kList, "emptyList", nullptr},
        {kList, "charList", "97 'a'"},
        {kList, "boolList", "0"},
        {kList, "enumList", "fixture::Red"},
        {kList, "pointerList", nullptr},
        {kList, "structList", "{x = 0, y = 0}"},
        {kMap, "longMap", "0"},
        {kMap, "multiMap", "0"},
        {kMap, "smallSet", "0"},
        {kMap, "multiSet", "0"},
        {kMap, "emptyMap", nullptr},
        {kMap, "enumMap", "fixture::Red"},
        {kMap, "charMap", "97 'a'"},
        {kMap, "charSet", "39 '\\''"},
        {kVector, "doubles", "0.5"},
        {kVector, "structVector", "{x = 0, y = 0}"},
        {kVector, "emptyPointers", nullptr},
        {kVector, "bigVector", "1"},
        {kVector, "charVector", "97 'a'"},
        {kVector, "textVector", nullptr},
        {kWide, "everyUnit", nullptr},
        {kChar, "edgeText", nullptr},
        {kWide, "edgeWide", nullptr},
        {kStdString, "bigString", nullptr},
        {kStdString, "escaped", nullptr},
        {kStdString, "accented", nullptr},
        {kCString, "mfcString", nullptr},
        {kComBstr, "atlString", nullptr},
        {kBstrT, "bstrT", nullptr},
        {kWide, "plainBstr", nullptr},
        {kChar, "accentedText", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string n = "(" + std::string(c.name) + ")";
        // Vectors and texts have no field that is checked for a parked pointer, so for them the
        // variable itself is read again.
        std::string kept = c.kind == kList  ? n + "._Head->_Next"
                           : c.kind == kMap ? n + "._Tr._Head->_Left->_Left"
                                            : n;
        Walked on = walk(sessions[0], c.kind, c.name, kept);
        Walked off = walk(sessions[1], c.kind, c.name, kept);
        EXPECT_EQ(on.size, off.size);
        EXPECT_EQ(on.kindCode, off.kindCode);
        EXPECT_EQ(on.results, off.results);
        EXPECT_EQ(on.kept, off.kept);
        // Two sessions that both read nothing would agree, so where the first element is known it
        // is checked against a fixed text.
        if (c.firstValue) {
            ASSERT_FALSE(on.results.empty());
            EXPECT_EQ(on.results[0].first, c.firstValue);
        }
    }
    // Without the snapshot every evaluation went to gdb.
    GdbMiDebugger& plain = *sessions[1].gdb;
    // Each evaluation must have cost at least one command. Fewer commands than evaluations would
    // mean that some answers came from somewhere other than gdb, and the comparison above would
    // then prove little.
    EXPECT_GE(plain.CommandCount(), plain.EvaluationCount());
}

}  // namespace
}  // namespace qm::stlview
