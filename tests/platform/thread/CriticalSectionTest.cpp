/*
 * Checks that a wait for a Guarded value can be ended by a stop token, and that the count of
 * usable cores follows the affinity mask. In the lock tests the main thread holds the value while
 * a second thread tries to take it and returns the outcome as its exit code.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "platform/thread/Cores.h"
#include "platform/thread/CriticalSection.h"
#include "platform/thread/Thread.h"

namespace qm::platform {
namespace {

TEST(CriticalSection, AWaiterGivesUpWhenItIsAskedToStop) {
    Guarded<int> value(1);
    auto held = value.Lock();
    std::atomic<bool> waiting{false};
    Thread waiter([&](const std::stop_token& stop) {
        waiting = true;
        waiting.notify_all();
        return value.Lock(stop) ? 1u : 0u;
    });
    // The stop may arrive before or during the wait in Lock; both must end it empty-handed.
    waiting.wait(false);
    waiter.RequestStop();
    // The lock is still held: only the stop can have let the waiter go.
    EXPECT_EQ(waiter.Handle().Wait(kInfinite), kWaitObject0);
    EXPECT_EQ(waiter.Handle().ExitCode(), 0u);
}

TEST(CriticalSection, AStoppableWaiterGetsTheLockOnceItIsFree) {
    Guarded<int> value(1);
    // The optional allows the lock to be dropped by reset at a chosen point.
    std::optional<Guarded<int>::Locked> held(std::in_place, value.Lock());
    std::promise<void> tried;
    Thread waiter([&](const std::stop_token& stop) {
        tried.set_value();
        auto locked = value.Lock(stop);
        return locked ? static_cast<std::uint32_t>(**locked) : 0u;
    });
    tried.get_future().wait();
    held.reset();
    EXPECT_EQ(waiter.Handle().Wait(kInfinite), kWaitObject0);
    EXPECT_EQ(waiter.Handle().ExitCode(), 1u);
    // Re-entrant for the stoppable form too.
    auto outer = value.Lock();
    EXPECT_TRUE(value.Lock(std::stop_token()).has_value());
}

TEST(Cores, CountsTheCoresOfTheAffinityMask) {
    cpu_set_t saved;
    ASSERT_EQ(::sched_getaffinity(0, sizeof saved, &saved), 0);
    const std::size_t all = UsableCores();
    EXPECT_EQ(all, static_cast<std::size_t>(CPU_COUNT(&saved)));
    // Pinned to one core, as `taskset -c N` does, one core is usable.
    int first = 0;
    // Core 0 need not be in the mask, so the first allowed one is searched for.
    while (!CPU_ISSET(first, &saved)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(UsableCores(), 1u);
    ASSERT_EQ(::sched_setaffinity(0, sizeof saved, &saved), 0);
}

}  // namespace
}  // namespace qm::platform
