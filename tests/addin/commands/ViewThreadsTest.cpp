#include <algorithm>
#include <thread>

#include "CommandsFixture.h"
#include "addin/view/ViewThreads.h"

namespace qm::test {
namespace {

using namespace platform;
using addin::kGaveUp;

class ViewThreadsTest : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        OpenWorkspace({{"app",
                        {{"a.cpp", "// NOTE: one\n// NOTE: two\n"},
                         {"b.cpp", "// NOTE: three\n// TODO: four\n"}}}});
    }
    void Limits(int parseMs, int showMs) {
        Commands().Settings().SetInt(options::Keys::kParseTime, parseMs);
        Commands().Settings().SetInt(options::Keys::kShowTime, showMs);
    }
    // Clicks View without waiting for its threads.
    HRESULT StartView(const std::string& choice = "Show &All...") {
        choice_ = choice;
        return ide_->ClickToolbarButton(u"QuillmarkCommandMethod");
    }
    static constexpr int kLong = 600000;
};

TEST_F(ViewThreadsTest, TheWaitGivesUpAtOnceWithoutAParse) {
    addin::ViewState state;
    addin::ViewRequest request;  // no parse thread
    EXPECT_EQ(addin::OutputWaitThread(state, request, std::stop_token()), kGaveUp);
}

TEST_F(ViewThreadsTest, TheWatchdogGivesUpAtOnceWithoutAWaitThread) {
    addin::ViewState state;
    addin::ViewRequest request;  // not the state's request: no wait thread
    EXPECT_EQ(addin::OutputWatchdogThread(state, request, std::stop_token()), kGaveUp);
}

TEST_F(ViewThreadsTest, AParseBeyondTheParseTimePrintsNothingAndGoesOn) {
    auto gate = std::make_shared<Gate>();
    GateParses(gate);
    Limits(1, kLong);
    EXPECT_EQ(StartView(), S_OK);
    WaitForView();
    EXPECT_EQ(State().WaitThread().ExitCode(), kGaveUp);
    EXPECT_EQ(State().WatchdogThread().ExitCode(), 0u);
    EXPECT_TRUE(Findings().empty());
    // The parse is still held and still running, and the database stays.
    ThreadHandle parse = State().ParseThread();
    EXPECT_TRUE(parse.IsRunning());
    EXPECT_TRUE(State().ParseStarted());
    ASSERT_TRUE(State().Database());
    gate->Open();
    parse.Wait(kInfinite);
    Limits(kLong, kLong);
    EXPECT_EQ(View(), S_OK);
    EXPECT_EQ(Findings().size(), 3u);
}

TEST_F(ViewThreadsTest, TheWatchdogStopsAWaitForTheParseAndDiscardsTheDatabase) {
    auto gate = std::make_shared<Gate>();
    GateParses(gate);
    Limits(kLong, 1);
    EXPECT_EQ(StartView(), S_OK);
    ThreadHandle parse = State().ParseThread();
    WaitForView();
    EXPECT_EQ(State().WatchdogThread().ExitCode(), 0u);
    EXPECT_EQ(State().WaitThread().ExitCode(), kGaveUp);
    // The parse was stopped (through the gate) and the database dropped.
    EXPECT_EQ(parse.Wait(kInfinite), kWaitObject0);
    EXPECT_TRUE(parse.StopRequested());
    EXPECT_FALSE(State().Database());
    EXPECT_FALSE(State().ParseStarted());
    EXPECT_TRUE(Findings().empty());
    // The next View parses anew.
    Limits(kLong, kLong);
    EXPECT_EQ(View(), S_OK);
    EXPECT_EQ(Findings().size(), 3u);
}

TEST_F(ViewThreadsTest, TheWatchdogStopsAPrintingJobWhichKeepsItsDatabase) {
    // Findings enough for several blocks of output: a stopped job leaves
    // after the block it is printing.
    constexpr int kMany = 30000;
    std::string many;
    for (int i = 0; i < kMany; ++i) {
        many += "// NOTE: many " + std::to_string(i) + "\nx;\n";
    }
    OpenWorkspace({{"app",
                    {{"a.cpp", "// NOTE: one\n// NOTE: two\n"},
                     {"b.cpp", "// NOTE: three\n// TODO: four\n"},
                     {"c.cpp", many}}}});
    Limits(kLong, kLong);
    EXPECT_EQ(View(), S_OK);  // parsed: the next request goes straight to printing
    const std::vector<std::string> full = Findings();
    ASSERT_EQ(full.size(), 3u + kMany);

    // Shared with the hook: a printing thread may still leave the gate after
    // the test has gone on.
    auto print = std::make_shared<Gate>();
    ide_->Panes().SetAppendHook([print](const std::string&, const std::string& lines) {
        if (lines.find("one") != std::string::npos) {
            print->Hold();
        }
    });
    // Also when an assertion ends the test early: the threads can leave.
    struct OpenAtEnd {
        std::shared_ptr<Gate> gate;
        ~OpenAtEnd() { gate->Open(); }
    } openAtEnd{print};
    Limits(kLong, 20);
    EXPECT_EQ(StartView(), S_OK);
    // Whether the job reached its first block or not, it cannot pass it
    // before the gate opens, which is after the watchdog and the wait it
    // stopped have ended: the job is still printing when the show time runs
    // out.
    State().WatchdogThread().Wait(kInfinite);
    EXPECT_FALSE(print->IsOpen());
    EXPECT_EQ(State().WatchdogThread().ExitCode(), 0u);
    EXPECT_FALSE(State().Database());  // discarded, though the job may still read it
    EXPECT_FALSE(State().ParseStarted());
    ASSERT_TRUE(State().WaitThread().StopRequested());
    State().WaitThread().Wait(kInfinite);
    EXPECT_EQ(State().WaitThread().ExitCode(), kGaveUp);
    // The wait passed the stop on to the job's thread before it ended.
    ThreadHandle output = State().Lock()->outputJob->Start();
    EXPECT_TRUE(output.StopRequested());
    print->Open();
    output.Wait(kInfinite);
    ide_->Panes().SetAppendHook(nullptr);
    // Stopped: what went out is a beginning of the listing, line by whole
    // line, and not all of it.
    std::vector<std::string> lines = Findings();
    ASSERT_LT(lines.size(), full.size());
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), full.begin()));
}

TEST_F(ViewThreadsTest, ASecondViewStopsTheFirstJobBeforeItsOwn) {
    Commands().Settings().SetList(options::Keys::kKeywords, {"// NOTE: ", "// TODO: "});
    Limits(kLong, kLong);
    EXPECT_EQ(View(), S_OK);
    const std::vector<std::string> first = Findings();
    ASSERT_EQ(first.size(), 4u);

    auto print = std::make_shared<Gate>();
    ide_->Panes().SetAppendHook([print](const std::string&, const std::string& line) {
        if (line.find("one") != std::string::npos && !print->WasHeld()) {
            print->Hold();
        }
    });
    EXPECT_EQ(StartView(), S_OK);
    print->WaitUntilHeld();
    ThreadHandle firstWait = State().WaitThread();
    EXPECT_TRUE(firstWait.IsRunning());
    // The held print is let go once the second View stops the first.
    std::stop_callback release(firstWait.StopToken(), [print] { print->Open(); });
    EXPECT_EQ(StartView("// TODO: "), S_OK);
    // The first request had ended before the second one's job was made.
    EXPECT_EQ(firstWait.Wait(0), kWaitObject0);
    WaitForView();
    ide_->Panes().SetAppendHook(nullptr);
    EXPECT_EQ(State().WaitThread().ExitCode(), 0u);
    // Lines of the first listing that went out after the clear come first;
    // the second listing follows them, whole.
    const std::string todo = Line(PathOf("app", "b.cpp"), 2, "// TODO: ", "four ");
    std::vector<std::string> lines = Findings();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), todo);
    lines.pop_back();
    ASSERT_LE(lines.size(), first.size());
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), first.begin()));
}

}  // namespace
}  // namespace qm::test
