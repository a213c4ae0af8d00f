#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/signal/SignalCleanup.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace qm::platform {
namespace {

namespace fs = std::filesystem;

int gCalledFd = -1;

void WriteCalled() {
    const char mark = 'c';
    [[maybe_unused]] const ssize_t n = ::write(gCalledFd, &mark, 1);
}

// A child process that registers a file, a folder holding files and a
// folder, a call, and a file whose registration it drops again, then tells
// the test it is ready and waits for ever (a read nobody answers) until the
// test's signal ends it.
class SignalCleanupTest : public ::testing::Test {
protected:
    void TearDown() override { ClosePipes(); }
    void ClosePipes() {
        for (int* fd : {&ready_[0], &ready_[1], &called_[0], &called_[1], &hold_[0], &hold_[1]}) {
            if (*fd >= 0) {
                ::close(*fd);
            }
            *fd = -1;
        }
    }

    fs::path File() const { return dir_.Path() / "run.tmp"; }
    fs::path Tree() const { return dir_.Path() / "run-folder"; }
    fs::path Kept() const { return dir_.Path() / "kept.tmp"; }

    pid_t StartHeldChild(int ignoredBefore) {
        ClosePipes();
        if (::pipe(ready_) != 0 || ::pipe(called_) != 0 || ::pipe(hold_) != 0) {
            ADD_FAILURE() << "no pipes";
            return -1;
        }
        std::ofstream(File()) << "x";
        std::ofstream(Kept()) << "x";
        fs::create_directories(Tree() / "inner" / "deeper");
        std::ofstream(Tree() / "registry.reg") << "x";
        std::ofstream(Tree() / "inner" / "deeper" / "p.dsp") << "x";
        fs::create_symlink(File(), Tree() / "link");
        const pid_t child = test::ForkChild([&] {
            if (ignoredBefore != 0) {
                ::signal(ignoredBefore, SIG_IGN);
            }
            gCalledFd = called_[1];
            SignalCleanup file = SignalCleanup::RemoveFile(File().string());
            SignalCleanup tree = SignalCleanup::RemoveTree(Tree().string());
            SignalCleanup call = SignalCleanup::Call(WriteCalled);
            SignalCleanup dropped = SignalCleanup::RemoveFile(Kept().string());
            dropped.Reset();
            if (!file.Registered() || !tree.Registered() || !call.Registered()) {
                return 2;
            }
            const char mark = 'r';
            if (::write(ready_[1], &mark, 1) != 1) {
                return 3;
            }
            char none = 0;
            while (::read(hold_[0], &none, 1) != 0) {
            }
            return 0;
        });
        // The child's ends only: a read below ends when the child does.
        ::close(ready_[1]);
        ::close(called_[1]);
        ready_[1] = called_[1] = -1;
        char mark = 0;
        EXPECT_EQ(::read(ready_[0], &mark, 1), 1) << "the child did not get ready";
        return child;
    }

    test::TempDir dir_;
    int ready_[2] = {-1, -1};
    int called_[2] = {-1, -1};
    int hold_[2] = {-1, -1};
};

TEST_F(SignalCleanupTest, AnEndingSignalUndoesWhatIsRegisteredAndStillEndsTheProcess) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(Tree());
        fs::remove(Kept());
        const pid_t child = StartHeldChild(0);
        ASSERT_GT(child, 0);
        ASSERT_TRUE(fs::exists(File()));
        ASSERT_EQ(::kill(child, signal), 0);
        const int status = test::WaitChild(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_FALSE(fs::exists(fs::symlink_status(Tree())));
        EXPECT_TRUE(fs::exists(Kept())) << "a dropped registration was removed";
        char mark = 0;
        EXPECT_EQ(::read(called_[0], &mark, 1), 1);
        EXPECT_EQ(mark, 'c');
    }
}

TEST_F(SignalCleanupTest, ASignalIgnoredBeforeStaysIgnored) {
    const pid_t child = StartHeldChild(SIGHUP);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::kill(child, SIGHUP), 0);
    // An ignored signal is dropped as it is sent; one that was not ends
    // the child before the SIGTERM (lower numbers are delivered first).
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    const int status = test::WaitChild(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_FALSE(fs::exists(File()));
}

}  // namespace
}  // namespace qm::platform
