#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

#include "platform/crash/GuardedCall.h"
#include "support/ChildProcess.h"

namespace qm::platform {
namespace {

int gCalls = 0;

void Finishes(void*) {
    ++gCalls;
}

// Waits on a pipe that nobody writes: as a lock that is never released.
void WaitsForEver(void* context) {
    char byte = 0;
    while (::read(*static_cast<int*>(context), &byte, 1) != 0) {
    }
}

void Faults(void*) {
    volatile std::uintptr_t where = 16;
    *reinterpret_cast<volatile int*>(where) = 1;
}

// In a child, as the guard runs in a fault handler there, with the fault's
// own signal blocked; the child's exit code tells what went wrong.
int RunTheThreeCases() {
    sigset_t faults;
    sigemptyset(&faults);
    sigaddset(&faults, SIGSEGV);
    struct sigaction before {};
    if (::sigprocmask(SIG_BLOCK, &faults, nullptr) != 0 ||
        ::sigaction(SIGSEGV, nullptr, &before) != 0) {
        return 10;
    }
    if (RunGuarded(1000, Finishes, nullptr) != GuardedResult::kFinished || gCalls != 1) {
        return 11;
    }
    int never[2];
    if (::pipe(never) != 0) {
        return 12;
    }
    if (RunGuarded(100, WaitsForEver, &never[0]) != GuardedResult::kTimedOut) {
        return 13;
    }
    if (RunGuarded(1000, Faults, nullptr) != GuardedResult::kFaulted) {
        return 14;
    }
    // Everything is as it was: the mask, and no timer left to fire.
    sigset_t now;
    ::sigprocmask(SIG_BLOCK, nullptr, &now);
    if (sigismember(&now, SIGSEGV) != 1 || sigismember(&now, SIGALRM) != 0) {
        return 15;
    }
    struct sigaction after {};
    ::sigaction(SIGSEGV, nullptr, &after);
    if (after.sa_handler != before.sa_handler) {
        return 16;
    }
    return RunGuarded(1000, Finishes, nullptr) == GuardedResult::kFinished ? 0 : 17;
}

TEST(GuardedCall, FinishesTimesOutOrFaultsAndLeavesNothingBehind) {
    pid_t child = test::ForkChild(RunTheThreeCases);
    std::optional<int> status = test::WaitChildAtMost(child, 30000);
    ASSERT_TRUE(status.has_value()) << "the guard let the work hang";
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
}  // namespace qm::platform
