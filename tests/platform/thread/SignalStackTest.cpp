#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "platform/thread/SignalStack.h"
#include "platform/thread/Thread.h"

namespace qm::platform {
namespace {

stack_t CurrentSignalStack() {
    stack_t current{};
    EXPECT_EQ(::sigaltstack(nullptr, &current), 0);
    return current;
}

// mincore fails with ENOMEM for an address that is not mapped.
bool Mapped(void* address) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    void* start = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) & ~(page - 1));
    unsigned char resident = 0;
    return ::mincore(start, 1, &resident) == 0 || errno != ENOMEM;
}

TEST(SignalStack, EveryThreadHasItsOwnWhileItRunsAndFreesItAtExit) {
    // A sanitizer gives every thread a small stack of its own, which stays.
    const bool sanitizerStacks = (CurrentSignalStack().ss_flags & SS_DISABLE) == 0;
    void* stacks[2] = {};
    std::size_t sizes[2] = {};
    for (int i = 0; i < 2; ++i) {
        Thread worker([&, i](std::stop_token) -> std::uint32_t {
            // The thread's first allocation makes its malloc arena; made at
            // exit instead, it may be mapped where the freed stack was.
            auto warm = std::make_unique<std::uint64_t[]>(64);
            warm[0] = 1;
            stack_t current = CurrentSignalStack();
            EXPECT_EQ(current.ss_flags & SS_DISABLE, 0);
            stacks[i] = current.ss_sp;
            sizes[i] = current.ss_size;
            return 0;
        });
        worker.Join();
        ASSERT_NE(stacks[i], nullptr);
        EXPECT_FALSE(Mapped(stacks[i]));
    }
    if (!sanitizerStacks) {
        EXPECT_GE(sizes[0], SignalStack::kSize);
    }
    // Two threads alive at once have two stacks.
    void* together[2] = {};
    {
        std::atomic<int> started{0};
        auto routine = [&](int i) {
            return [&, i](std::stop_token) -> std::uint32_t {
                together[i] = CurrentSignalStack().ss_sp;
                ++started;
                while (started.load() < 2) {
                }
                return 0;
            };
        };
        Thread a(routine(0));
        Thread b(routine(1));
    }
    EXPECT_NE(together[0], nullptr);
    EXPECT_NE(together[0], together[1]);
}

TEST(SignalStack, KeepsAStackTheThreadHadAndLeavesItThere) {
    Thread worker([](std::stop_token) -> std::uint32_t {
        void* own = CurrentSignalStack().ss_sp;
        {
            SignalStack inner;  // the thread has one already
            EXPECT_FALSE(inner.Installed());
            EXPECT_EQ(CurrentSignalStack().ss_sp, own);
        }
        EXPECT_EQ(CurrentSignalStack().ss_sp, own);
        EXPECT_TRUE(Mapped(own));
        return 0;
    });
}

}  // namespace
}  // namespace qm::platform
