/*
 * Runs a real gdb on a fixture program stopped at a checkpoint and checks printed values, writes,
 * reading ahead and the debugger's life cycle. The GdbMiDebuggerTest cases share one gdb and one
 * stopped program, so an assignment is undone before its test ends. Where it matters whether gdb
 * was asked, CommandCount() is compared before and after: the same count means the answer came
 * from what had been read earlier. The GdbMiDebuggerLifeTest cases use debuggers of their own,
 * since they run, end or kill what they start.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <regex>

#include "FixtureSession.h"
#include "FixtureValues.h"
#include "host/standin/debugger/GdbMiDebugger.h"
#include "platform/text/Encoding.h"

namespace qm::host::standin {
namespace {

// A refused expression gives nullopt, which keeps it apart from one that prints an empty text. The
// interface speaks UTF-16, so the text is converted on the way in and out.
std::optional<std::string> Eval(IDebugger& debugger, const std::string& expression) {
    std::u16string value;
    if (debugger.Evaluate(platform::NarrowToUtf16(expression), &value) != platform::S_OK) {
        return std::nullopt;
    }
    return platform::Utf16ToUtf8(value);
}

std::int32_t StateOf(IDebugger& debugger) {
    // Not a state the tests expect, so a call that leaves it untouched shows up in the comparison.
    std::int32_t state = -1;
    EXPECT_EQ(debugger.State(&state), platform::S_OK);
    return state;
}

// One gdb for the whole suite: starting it is the slow part.
class GdbMiDebuggerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gdb_ = fixture::StartAtCheckpoint(&error_); }
    // Lets go of the debugger when the suite ends instead of leaving it to the destruction of
    // statics at exit.
    static void TearDownTestSuite() { gdb_.reset(); }
    // After a failed start each test stops here with the reason, before its body uses the empty
    // pointer.
    void SetUp() override { ASSERT_TRUE(gdb_) << error_; }

    static std::shared_ptr<GdbMiDebugger> gdb_;
    static std::string error_;
};

std::shared_ptr<GdbMiDebugger> GdbMiDebuggerTest::gdb_;
std::string GdbMiDebuggerTest::error_;

TEST_F(GdbMiDebuggerTest, PrintsValuesInTheFormsTheViewerReads) {
    // Used with regex_match(), which needs the whole value to fit, so a symbol or text after the
    // address fails the case.
    const std::regex pointer("0x[0-9a-f]+");
    struct Case {
        const char* expression;
        const char* expected;  // nullptr: a bare pointer
    };
    // The suffixes "s" and "su" ask for quoted text, of narrow and of wide characters. An offset
    // moves the start: 7 into "Hello, world" leaves "world". Without a suffix a char prints its
    // number and the character, 72 'H', and a wide character the number alone.
    const Case cases[] = {
        {"(smallList)._Head", nullptr},
        {"&smallList", nullptr},  // a global: no <symbol>
        {"narrowText", nullptr},  // a char pointer: no " \"text\""
        {"*narrowText", "72 'H'"},
        {"*wideText", "72"},
        {"(smallList)._Size", "5"},
        {"(smallMap)._Tr._Multi", "0"},
        {"(multiMap)._Tr._Multi", "1"},
        {"*((doubles)._First+1)", "1.5"},
        {"(char *)((greeting)._Ptr+0),s", "\"Hello, world\""},
        {"(char *)((greeting)._Ptr+7),s", "\"world\""},
        {"((wideText)+0),su", "\"Hello, world\""},
        {"((atlString).m_str+5),su", "\"text\""},
        {"(char *)((escaped)._Ptr+0),s", "\"say \"hi\"\n\tback\\slash\""},
        {"*((int*)((mfcString).m_pchData)-2)", "12"},
        {"*((int *)(atlString).m_str-1)/2", "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        auto value = Eval(*gdb_, c.expression);
        ASSERT_TRUE(value);
        if (c.expected) {
            EXPECT_EQ(*value, c.expected);
        } else {
            EXPECT_TRUE(std::regex_match(*value, pointer)) << *value;
        }
    }
}

TEST_F(GdbMiDebuggerTest, StringsComeBackAHundredCharactersAtATime) {
    auto value = Eval(*gdb_, "(char *)((longString)._Ptr+0),s");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, "\"" + fixture::LongText(100) + "\"");
    // The text has 250 characters, so from 200 on the last 50 come back, fewer than the limit. A
    // reader goes through a long string by raising the offset in this way.
    auto tail = Eval(*gdb_, "(char *)((longString)._Ptr+200),s");
    ASSERT_TRUE(tail);
    EXPECT_EQ(*tail, "\"" + fixture::LongText(250).substr(200) + "\"");
    // The offset is the string's length, so only the terminator is left: this succeeds with a pair
    // of quotes, unlike the null pointer in the next test.
    EXPECT_EQ(Eval(*gdb_, "(char *)((longString)._Ptr+250),s"), "\"\"");
}

TEST_F(GdbMiDebuggerTest, RefusedExpressionsFailAndTheCommaSuffixNeverReachesGdb) {
    EXPECT_FALSE(Eval(*gdb_, "noSuchVariable"));
    // Well formed as a chain of members, yet it must fail like an unknown name instead of giving
    // some value.
    EXPECT_FALSE(Eval(*gdb_, "(smallSet)._Tr._Head->_Left->_Value.second"));
    EXPECT_FALSE(Eval(*gdb_, "(char *)(0),s")) << "a null string prints no quotes";
    // Read as the comma operator, "x,s" would quietly give a variable s.
    EXPECT_EQ(Eval(*gdb_, "narrowText,s"), "\"Hello, world\"");
}

TEST_F(GdbMiDebuggerTest, AssignmentsChangeTheProgramsMemory) {
    // As a walk does, a value is read before the first node is parked.
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Head->_Next->_Value"), "1");
    auto first = Eval(*gdb_, "(smallList)._Head->_Next");
    auto second = Eval(*gdb_, "(smallList)._Head->_Next->_Next");
    ASSERT_TRUE(first && second);
    // Taken after both pointers are read, so that only the write and the two reads following it
    // are measured.
    std::size_t commands = gdb_->CommandCount();
    // Points the head past the first node, so a list that read 1, 4, 7 now reads 4, 7.
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Head->_Next=" + *second), *second);
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Head->_Next->_Value"), "4");
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Head->_Next->_Next->_Value"), "7");
    if (gdb_->UsesSnapshot()) {
        EXPECT_EQ(gdb_->CommandCount(), commands) << "the park is held back";
    }
    // Anything gdb itself reads sees the write.
    EXPECT_EQ(Eval(*gdb_, "*&(smallList)._Head->_Next"), *second);
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Head->_Next=" + *first), *first);
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Head->_Next->_Value"), "1");
    EXPECT_EQ(Eval(*gdb_, "*&(smallList)._Head->_Next"), *first);

    // A park put back before anything else reached gdb needs no write.
    ASSERT_EQ(Eval(*gdb_, "(smallList)._Head->_Next->_Value"), "1");  // a new snapshot
    commands = gdb_->CommandCount();
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Head->_Next=" + *second), *second);
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Head->_Next=" + *first), *first);
    EXPECT_EQ(Eval(*gdb_, "*&(smallList)._Head->_Next"), *first);
    // Three evaluations, one command: the two assignments cancel out and are never sent.
    if (gdb_->UsesSnapshot()) {
        EXPECT_EQ(gdb_->CommandCount(), commands + 1) << "only the read went to gdb";
    }
}

// A container's nodes are read in one command and answered from there; a
// write through the snapshot lands in it, any other write drops it.
TEST_F(GdbMiDebuggerTest, WritesLandInTheSnapshotOrDropIt) {
    // The counts below hold only with a snapshot, so this test insists on one, where the test
    // above just leaves its count checks out.
    ASSERT_TRUE(gdb_->UsesSnapshot()) << "gdb without Python MI commands";
    const std::string second = "(smallList)._Head->_Next->_Next->_Value";
    ASSERT_EQ(Eval(*gdb_, "(smallList)._Head->_Next->_Value"), "1");
    // The read before this fills the snapshot. Counting from here shows that the next two nodes
    // cost no command.
    std::size_t commands = gdb_->CommandCount();
    EXPECT_EQ(Eval(*gdb_, second), "4");
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Head->_Next->_Next->_Next->_Value"), "7");
    EXPECT_EQ(gdb_->CommandCount(), commands) << "answered from the snapshot";

    struct Write {
        const char* how;
        std::function<bool()> write;
        const char* value;
    };
    // Three ways into the program's memory: Evaluate() knows the chain it writes to, while
    // Console() and Command() hand gdb a finished command. Each writes a different number, so a
    // value left from an earlier round cannot pass for the new one.
    const Write writes[] = {
        {"Evaluate", [&] { return Eval(*gdb_, second + "=77").has_value(); }, "77"},
        {"Console", [&] { return gdb_->Console("set var " + second + "=55", nullptr); }, "55"},
        {"Command", [&] { return gdb_->Command("-data-evaluate-expression " + second + "=33"); },
         "33"},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.how);
        // Fills the snapshot again, as the write of the round before may have dropped it. With the
        // old 4 read just before the write, an answer that is out of date would show.
        ASSERT_EQ(Eval(*gdb_, "(smallList)._Head->_Next->_Value"), "1");
        ASSERT_EQ(Eval(*gdb_, second), "4");
        ASSERT_TRUE(w.write());
        EXPECT_EQ(Eval(*gdb_, second), w.value);
        // Puts the old value back for the next round, which expects 4, and for the other tests on
        // this program.
        EXPECT_EQ(Eval(*gdb_, second + "=4"), "4");
    }
    EXPECT_EQ(Eval(*gdb_, second), "4");
}

// A vector's elements and a string's characters are read ahead; a write
// of any kind drops what was read, as it drops the snapshot.
TEST_F(GdbMiDebuggerTest, ElementsAndCharactersReadAheadAreReadAgainAfterAWrite) {
    ASSERT_TRUE(gdb_->UsesSnapshot()) << "gdb without Python MI commands";
    const std::string element = "*((bigVector)._First+3)";
    const std::string text = "(char *)((bigString)._Ptr+0),s";
    const std::string textBefore = "\"" + fixture::LongText(100) + "\"";
    struct Write {
        const char* how;
        std::function<bool(const std::string&)> write;
    };
    // The same three ways as in the test above, but taking the whole assignment, since each round
    // writes to an element and to a character.
    const Write writes[] = {
        {"Evaluate", [&](const std::string& w) { return Eval(*gdb_, w).has_value(); }},
        {"Console", [&](const std::string& w) { return gdb_->Console("set var " + w, nullptr); }},
        {"Command",
         [&](const std::string& w) { return gdb_->Command("-data-evaluate-expression " + w); }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.how);
        ASSERT_EQ(Eval(*gdb_, element), std::to_string(fixture::ListValue(3)));
        ASSERT_EQ(Eval(*gdb_, text), textBefore);
        // Element 3 and the first hundred characters have been read by now. Element 4 and the next
        // hundred characters must follow without another command.
        std::size_t commands = gdb_->CommandCount();
        ASSERT_EQ(Eval(*gdb_, "*((bigVector)._First+4)"), std::to_string(fixture::ListValue(4)));
        // A hundred characters and two quotes make 102. A failed read counts as an empty text and
        // fails the comparison.
        ASSERT_EQ(Eval(*gdb_, "(char *)((bigString)._Ptr+100),s").value_or("").size(), 102u);
        EXPECT_EQ(gdb_->CommandCount(), commands) << "both were read ahead";

        ASSERT_TRUE(w.write(element + "=77"));
        EXPECT_EQ(Eval(*gdb_, element), "77");
        // 120 is the code of "x" and goes over the second character, so the text now begins "Ax".
        ASSERT_TRUE(w.write("(bigString)._Ptr[1]=120"));
        EXPECT_EQ(Eval(*gdb_, text), "\"Ax" + fixture::LongText(100).substr(2) + "\"");
        // Both writes are undone here; 49 is the code of "1", the second character as it was.
        EXPECT_TRUE(Eval(*gdb_, element + "=" + std::to_string(fixture::ListValue(3))));
        EXPECT_TRUE(Eval(*gdb_, "(bigString)._Ptr[1]=49"));
    }
    EXPECT_EQ(Eval(*gdb_, text), textBefore);
}

// A function call in an expression changes memory without a write or a run
// that the debugger sees; no value read before it may be given after it.
TEST_F(GdbMiDebuggerTest, AValueReadBeforeAFunctionCallIsReadAgainAfterIt) {
    const std::string first = "(bumpList)._Head->_Next->_Value";
    // Read from the program, not assumed to be the starting value, so the test also holds when
    // bump() has been called before.
    auto before = Eval(*gdb_, first);
    ASSERT_TRUE(before);
    // The node after it is read too, so the debugger already knows part of the list when the call
    // is made.
    ASSERT_EQ(Eval(*gdb_, "(bumpList)._Head->_Next->_Next->_Value"),
              std::to_string(fixture::kBumpStart + 1));
    auto bumped = std::to_string(std::stoi(*before) + fixture::kBump);
    // The call hands back the first node's new value, and the read after it must agree instead of
    // repeating the number from before the call.
    EXPECT_EQ(Eval(*gdb_, "bump()"), bumped);
    EXPECT_EQ(Eval(*gdb_, first), bumped);
}

TEST_F(GdbMiDebuggerTest, ReadsTheOutputRadix) {
    // The fields a walk reads, as it reads them first.
    ASSERT_EQ(Eval(*gdb_, "(smallList)._Size"), "5");
    ASSERT_EQ(Eval(*gdb_, "(smallList)._Head->_Next->_Value"), "1");
    std::int32_t radix = 0;
    ASSERT_EQ(gdb_->DefaultRadix(&radix), platform::S_OK);
    EXPECT_EQ(radix, 10);
    // Both values above were read in decimal. The same expressions must now come back in
    // hexadecimal, so no text kept from before the change may be given.
    ASSERT_TRUE(gdb_->Command("-gdb-set output-radix 16"));
    ASSERT_EQ(gdb_->DefaultRadix(&radix), platform::S_OK);
    EXPECT_EQ(radix, 16);
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Size"), "0x5");
    // Values from the snapshot are printed in the radix too.
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Head->_Next->_Value"), "0x1");
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Head->_Next->_Next->_Next->_Value"), "0x7");
    // The fourth node holds 10, the first value here whose digit changes as well as its prefix:
    // 0xa.
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Head->_Next->_Next->_Next->_Next->_Value"), "0xa");
    // The gdb is shared, so the radix must go back to 10 or other tests would see hexadecimal
    // values.
    ASSERT_TRUE(gdb_->Command("-gdb-set output-radix 10"));
    EXPECT_EQ(Eval(*gdb_, "(smallList)._Head->_Next->_Next->_Next->_Value"), "7");
}

TEST(GdbMiDebuggerLifeTest, TheStateIsNonZeroOnlyWhileTheProgramIsStopped) {
    auto started = GdbMiDebugger::Start();
    ASSERT_TRUE(started) << started.status().Message();
    GdbMiDebugger& gdb = **started;
    EXPECT_EQ(StateOf(gdb), 0);
    ASSERT_TRUE(gdb.LoadProgram(QM_FIXTURE_PATH));
    EXPECT_EQ(StateOf(gdb), 0) << "loaded, not running";
    // gdb can print static data of a program that is not running, but the debugger refuses until
    // there is a stopped one.
    EXPECT_FALSE(Eval(gdb, "(smallList)._Size"));
    ASSERT_TRUE(gdb.InsertBreakpoint("Checkpoint"));
    ASSERT_TRUE(gdb.Run());
    EXPECT_EQ(StateOf(gdb), 1);
    EXPECT_EQ(Eval(gdb, "(smallList)._Size"), "5");
    // Continue() succeeds only when the program stops again. Here it ends instead, and the state
    // falls back to 0.
    EXPECT_FALSE(gdb.Continue()) << "the program runs to its end";
    EXPECT_EQ(StateOf(gdb), 0);
    EXPECT_FALSE(Eval(gdb, "(smallList)._Size"));
}

// Running again kills the first program, whose exit is reported inside
// the new run's exchange: the debugger must still wait for the new stop.
TEST(GdbMiDebuggerLifeTest, ASecondRunStopsAgainAndEvaluates) {
    auto started = GdbMiDebugger::Start();
    ASSERT_TRUE(started) << started.status().Message();
    GdbMiDebugger& gdb = **started;
    ASSERT_TRUE(gdb.LoadProgram(QM_FIXTURE_PATH));
    ASSERT_TRUE(gdb.InsertBreakpoint("Checkpoint"));
    // The second and third runs each begin while the program before them is still stopped at
    // Checkpoint, so the replacement is tried twice.
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(gdb.Run());
        EXPECT_EQ(StateOf(gdb), 1);
        EXPECT_EQ(Eval(gdb, "(smallList)._Size"), "5");
    }
}

TEST(GdbMiDebuggerLifeTest, AMissingGdbIsReported) {
    auto started = GdbMiDebugger::Start("/nonexistent/gdb");
    EXPECT_FALSE(started);
    // The message names the path that was tried and the code is the plain errno value, so a caller
    // can show the one and test the other.
    EXPECT_EQ(started.status().Message(), "/nonexistent/gdb: No such file or directory");
    EXPECT_EQ(started.status().Code(), ENOENT);
}

// A debugger whose gdb went away answers as one with no program.
TEST(GdbMiDebuggerLifeTest, AGdbThatLeftIsNotFatal) {
    auto started = GdbMiDebugger::Start();
    ASSERT_TRUE(started) << started.status().Message();
    GdbMiDebugger& gdb = **started;
    const pid_t pid = gdb.Pid();
    // kill() takes 0 or a negative number as a group of processes, so the pid must be a real one
    // before it is used.
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    // Until it is gone, leaving it for the debugger to reap.
    siginfo_t info{};
    // SIGKILL takes effect some time after kill() returns. Without this wait the next command
    // could still find gdb alive.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
    // The first use after the loss has to fail as an ordinary command would, and the debugger then
    // no longer counts as started.
    EXPECT_FALSE(gdb.Command("-list-features"));
    EXPECT_FALSE(gdb.IsStarted());
    EXPECT_EQ(StateOf(gdb), 0);
    std::u16string value;
    EXPECT_NE(gdb.Evaluate(u"x", &value), platform::S_OK);
}

}  // namespace
}  // namespace qm::host::standin
