#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/File.h"
#include "support/ChildProcess.h"

namespace qm::test {
namespace {

// A child that waits on a pipe for as long as the test holds its write end
// (it ends by itself once the object goes, whatever the guard did).
struct BlockedChild {
    BlockedChild() {
        int ends[2] = {-1, -1};
        EXPECT_EQ(::pipe(ends), 0);
        platform::UniqueFd read(ends[0]);
        write = platform::UniqueFd(ends[1]);
        pid = ForkChild([&] {
            write.Reset();
            char byte = 0;
            return ::read(read.Get(), &byte, 1) == 1 ? 0 : 1;
        });
    }
    platform::UniqueFd write;
    pid_t pid = -1;
};

// The child is gone (reaped): no other waiter could still collect it.
bool Reaped(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == -1 && errno == ECHILD;
}

TEST(ScopedChildTest, AChildStillRunningIsKilledAndReapedWhenItsGuardGoes) {
    BlockedChild blocked;
    ASSERT_GT(blocked.pid, 0);
    {
        ScopedChild child(blocked.pid);
        int status = 0;
        ASSERT_EQ(::waitpid(blocked.pid, &status, WNOHANG), 0) << "still running";
    }
    EXPECT_TRUE(Reaped(blocked.pid));
}

TEST(ScopedChildTest, WaitGivesTheStatusAndLeavesTheGuardEmpty) {
    ScopedChild child(ForkChild([] { return 7; }));
    int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
    EXPECT_EQ(child.Pid(), -1);
    EXPECT_EQ(child.Wait(), -1) << "no second wait, on no other child";
}

TEST(ScopedChildTest, AMovedGuardOwnsTheChildAndAnAssignedOneKillsItsOwnFirst) {
    BlockedChild first;
    BlockedChild second;
    ScopedChild moved(first.pid);
    ScopedChild owner(std::move(moved));
    EXPECT_EQ(moved.Pid(), -1);
    EXPECT_EQ(owner.Pid(), first.pid);
    owner = ScopedChild(second.pid);
    EXPECT_TRUE(Reaped(first.pid));
    EXPECT_EQ(owner.Pid(), second.pid);
    owner.Kill();
    EXPECT_TRUE(Reaped(second.pid));
}

}  // namespace
}  // namespace qm::test
