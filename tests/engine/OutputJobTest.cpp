/*
 * Runs COutputJob over a small workspace of two projects and three sources and checks the lines
 * that reach its sink. The fixture parses the files into a CKeywordDatabase and waits for that
 * parse, so a job reads finished results. A job prints on its own thread through Start or on the
 * caller's through Print, and hands over single lines or blocks as the sink's TakesBlocks says.
 * The last tests stop a job while a print blocks, while a parse holds the database, and from
 * inside its own print.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <mutex>

#include "engine/CKeywordDatabase.h"
#include "engine/COutputJob.h"
#include "engine/IOutputSink.h"
#include "platform/fs/Path.h"
#include "support/ParseThreadGate.h"
#include "support/TempDir.h"

namespace qm::engine {
namespace {

// A sink that takes one line per call, as the IDE's own Output window.
class LineSink : public IOutputSink {
public:
    // The job must heed this answer: a block that arrives anyway is refused and fails the test.
    bool TakesBlocks() const override { return false; }
    bool PrintLines(std::string_view) override {
        ADD_FAILURE() << "a sink that takes lines one by one got a block";
        return false;
    }
};

// Records what the job prints.
class RecordingSink : public LineSink {
public:
    // Lines arrive on the job's thread while the test may read from its own, so both sides lock.
    void PrintLine(std::string_view line) override {
        std::lock_guard guard(mutex_);
        lines_.emplace_back(line);
    }
    std::vector<std::string> Lines() const {
        std::lock_guard guard(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Takes the listing in blocks; refuses every block after `accepted`.
class BlockRecorder : public IOutputSink {
public:
    explicit BlockRecorder(std::size_t accepted = SIZE_MAX) : accepted_(accepted) {}
    bool TakesBlocks() const override { return true; }
    void PrintLine(std::string_view line) override {
        lines_ += std::string(line) + "\n";
        ++singleLines;
    }
    bool PrintLines(std::string_view lines) override {
        ++blocks;
        // The block is counted before this check, so a refused one counts too: with accepted_ 0
        // the first block gives 1 > 0 and its text is dropped.
        if (blocks > accepted_) {
            return false;
        }
        lines_ += lines;
        return true;
    }
    std::string Text() const { return lines_; }
    std::size_t blocks = 0;
    std::size_t singleLines = 0;

private:
    std::size_t accepted_;
    std::string lines_;
};

class OutputJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Write("b/two.cpp", "// NOTE: b two\n// more\nTODO: plain\n");
        dir_.Write("a/one.cpp", "// NOTE: a one\nint y;\nint x; // TODO: t\n");
        dir_.Write("a/A.h", "/* NOTE: block\n   continues */\n");
        dir_.Write("p1.dsp", "SOURCE=a\\one.cpp\nSOURCE=b\\two.cpp\n");
        dir_.Write("p2.dsp", "SOURCE=a\\A.h\n");
        p1_ = platform::AsciiLower(dir_.Dir() + "p1.dsp");
        p2_ = platform::AsciiLower(dir_.Dir() + "p2.dsp");
        database_ = std::make_shared<CKeywordDatabase>(
            std::vector{p1_, p2_}, std::vector<std::string>{"// NOTE: ", "TODO: ", "NOTE:"});
        database_->RunParse().Wait(platform::kInfinite);
        app_ = std::make_shared<RecordingSink>();
    }

    // Prints through a fresh job and sink, so calls do not see each other's lines. An empty
    // keyword or project leaves that filter off; of several sort keys the first weighs most.
    std::vector<std::string> Print(const std::string& keyword, const std::string& project,
                                   std::vector<FindingColumn> keys = {}) {
        auto app = std::make_shared<RecordingSink>();
        COutputJob job(app, database_, keyword, project);
        for (FindingColumn key : keys) {
            job.AddSortKey(key);
        }
        EXPECT_EQ(job.Start().Wait(platform::kInfinite), platform::kWaitObject0);
        // Without the workspace's own directory, the lines stay short.
        std::vector<std::string> lines = app->Lines();
        for (std::string& line : lines) {
            line.erase(0, dir_.Dir().size());
        }
        return lines;
    }

    test::TempDir dir_;
    std::string p1_, p2_;
    std::shared_ptr<CKeywordDatabase> database_;
    std::shared_ptr<RecordingSink> app_;
};

TEST_F(OutputJobTest, PrintsOneKeywordWithItsContinuationLines) {
    // A printed text has its line ends turned into blanks: "b two" and the comment line "more"
    // after it become "b two more ". The keyword keeps its own trailing blank, hence the two
    // before the colon.
    EXPECT_EQ(Print("// NOTE: ", ""),
              (std::vector<std::string>{"a/one.cpp(1): // NOTE:  : a one ",
                                        "b/two.cpp(1): // NOTE:  : b two more "}));
}

TEST_F(OutputJobTest, AllKeywordsInCollectionOrderButNeverTheAllCommentsKeyword) {
    EXPECT_EQ(Print("", ""), (std::vector<std::string>{
                                 "a/one.cpp(1): // NOTE:  : a one ",
                                 "a/one.cpp(1): NOTE: :  a one ",
                                 "a/one.cpp(3): TODO:  : t ",
                                 "b/two.cpp(1): // NOTE:  : b two more ",
                                 "b/two.cpp(1): NOTE: :  b two more ",
                                 "b/two.cpp(3): TODO:  : plain ",
                                 "a/A.h(1): NOTE: :  block  continues ",
                             }));
}

TEST_F(OutputJobTest, FiltersThatMatchNothingPrintNothing) {
    // The sources do contain "// " comments, so the empty listing shows that this keyword is held
    // back even when asked for by name.
    EXPECT_TRUE(Print("// ", "").empty());
    EXPECT_TRUE(Print("FIXME", "").empty());
    EXPECT_TRUE(Print("", "/no/such/project.dsp").empty());
    EXPECT_EQ(Print("", p2_), (std::vector<std::string>{"a/A.h(1): NOTE: :  block  continues "}));
}

TEST_F(OutputJobTest, SortsByTheKeysAndKeepsCollectionOrderForTies) {
    EXPECT_EQ(Print("", "", {FindingColumn::FileExtension, FindingColumn::SearchKeyword}),
              (std::vector<std::string>{
                  "a/one.cpp(1): // NOTE:  : a one ",
                  "b/two.cpp(1): // NOTE:  : b two more ",
                  "a/one.cpp(1): NOTE: :  a one ",
                  "b/two.cpp(1): NOTE: :  b two more ",
                  "a/one.cpp(3): TODO:  : t ",
                  "b/two.cpp(3): TODO:  : plain ",
                  "a/A.h(1): NOTE: :  block  continues ",
              }));
}

TEST_F(OutputJobTest, PrintingAgainGivesTheSameLines) {
    std::vector<std::string> first = Print("", "");
    EXPECT_EQ(Print("", ""), first);
}

TEST_F(OutputJobTest, ASinkThatTakesBlocksGetsTheSameLinesAndCanStopThem) {
    std::string expected;
    for (const std::string& line : Print("", "")) {
        expected += dir_.Dir() + line + "\n";
    }
    auto blocks = std::make_shared<BlockRecorder>();
    COutputJob job(blocks, database_, "", "");
    // Print works on this thread and returns the number of lines printed; how many blocks carry
    // them is left open.
    EXPECT_EQ(job.Print(), 7u);
    EXPECT_EQ(blocks->Text(), expected);
    EXPECT_GE(blocks->blocks, 1u);
    EXPECT_EQ(blocks->singleLines, 0u);

    // A refused block ends the listing: nothing is printed after it.
    auto refusing = std::make_shared<BlockRecorder>(0);
    COutputJob refused(refusing, database_, "", "");
    EXPECT_EQ(refused.Print(), 0u);
    EXPECT_EQ(refusing->blocks, 1u);
    EXPECT_TRUE(refusing->Text().empty());
}

TEST_F(OutputJobTest, AnEmptyDatabasePrintsNothing) {
    auto empty = std::make_shared<CKeywordDatabase>(std::vector<std::string>{},
                                                    std::vector<std::string>{"// NOTE: "});
    empty->RunParse().Wait(platform::kInfinite);
    COutputJob job(app_, empty, "", "");
    job.Start().Wait(platform::kInfinite);
    EXPECT_TRUE(app_->Lines().empty());
}

// A sink whose first print blocks until the test lets it go.
class GateSink : public LineSink {
public:
    // Reports that a print has begun, then sleeps until open is set. That flag stays set, so a
    // second print would pass through and be counted.
    void PrintLine(std::string_view) override {
        entered.test_and_set();
        entered.notify_all();
        open.wait(false);
        ++prints;
    }
    std::atomic_flag entered;
    std::atomic_flag open;
    std::atomic<int> prints{0};
};

TEST_F(OutputJobTest, DestroyingAJobWhilePrintingStopsItsThread) {
    auto gate = std::make_shared<GateSink>();
    // The job cannot be joined while a print blocks: this thread opens the
    // gate once the job's destructor has asked its thread to stop.
    std::promise<platform::ThreadHandle> started;
    // The handle comes through a promise because this thread starts before the job does. A shared
    // future is used since its get is const, as a lambda that is not mutable needs.
    platform::Thread opener([gate, handle = started.get_future().share()](const std::stop_token&) {
        platform::ThreadHandle printing = handle.get();
        while (!printing.StopRequested()) {
            std::this_thread::yield();
        }
        gate->open.test_and_set();
        gate->open.notify_all();
        return 0u;
    });
    platform::ThreadHandle thread;
    {
        COutputJob job(gate, database_, "", "");
        thread = job.Start();
        started.set_value(thread);
        // Without this wait the job could be destroyed before its first line, and prints would
        // stay 0.
        gate->entered.wait(false);
    }
    // A wait of 0 does not block, so the thread must have ended by the time the destructor
    // returned.
    EXPECT_EQ(thread.Wait(0), platform::kWaitObject0);
    EXPECT_EQ(gate->prints.load(), 1);  // left after the line it was printing
}

TEST_F(OutputJobTest, ResetDoesNotWaitForAParseThatHoldsTheDatabase) {
    test::ParseThreadGate gate(platform::AsciiLower(dir_.Dir() + "a/one.cpp"));
    database_->SetParseGate(gate.Callable());
    platform::ThreadHandle parse = database_->RunParse();
    gate.WaitUntilHeld();  // the parse holds the lock until released
    auto job = std::make_shared<COutputJob>(app_, database_, "", "");
    // This thread cannot get at the database while the parse is held, so Reset has to end it out
    // of that wait.
    platform::ThreadHandle printing = job->Start();
    platform::Thread resetter([job](const std::stop_token&) {
        job->Reset();
        return 0u;
    });
    // Bounded, so a Reset that waits for the parse fails instead of hanging.
    EXPECT_EQ(resetter.Handle().Wait(60000), platform::kWaitObject0);
    EXPECT_EQ(printing.Wait(0), platform::kWaitObject0);
    EXPECT_FALSE(gate.LeftByStop());  // the parse was still held throughout
    gate.Open();
    resetter.Join();
    parse.Wait(platform::kInfinite);  // before the gate goes
    EXPECT_TRUE(app_->Lines().empty());
}

// Discards the job that prints through it on its first line.
class DiscardingSink : public LineSink {
public:
    // Runs on the job's own thread, so the reset destroys the job while its code is still further
    // up the call stack. Joining the thread from there would make it wait for itself.
    void PrintLine(std::string_view) override {
        ++prints;
        job.reset();
    }
    std::unique_ptr<COutputJob> job;
    std::atomic<int> prints{0};
};

TEST_F(OutputJobTest, AJobDiscardedByItsOwnPrintIsNeverUsedAfterwards) {
    auto app = std::make_shared<DiscardingSink>();
    app->job = std::make_unique<COutputJob>(app, database_, "", "");
    // The handle is kept outside the job so that it can be waited on after the job is gone; the
    // time limit turns a deadlock into a failure.
    platform::ThreadHandle printing = app->job->Start();
    ASSERT_EQ(printing.Wait(60000), platform::kWaitObject0);
    EXPECT_EQ(app->prints.load(), 1);  // stopped after the line that discarded it
    EXPECT_EQ(app->job, nullptr);
}

}  // namespace
}  // namespace qm::engine
