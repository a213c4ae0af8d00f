/*
 * Checks the life of a Thread and of the handles taken from it: exit codes, waits, stop requests,
 * and a lock shared between threads. Promises hold routines at known points, so a state such as
 * still running can be tested without sleeping. Destroying a Thread requests its stop and joins
 * it, except from its own routine, and a handle keeps answering afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "platform/thread/CriticalSection.h"
#include "platform/thread/Thread.h"

namespace qm::platform {
namespace {

TEST(Thread, ReportsStillActiveUntilTheRoutineReturns) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Thread thread([released](const std::stop_token&) {
        released.wait();
        return 7u;
    });
    ThreadHandle handle = thread.Handle();
    EXPECT_EQ(handle.ExitCode(), kStillActive);
    // A timeout of 0 only polls, and the routine cannot return before release is set.
    EXPECT_EQ(handle.Wait(0), kWaitTimeout);
    release.set_value();
    EXPECT_EQ(handle.Wait(kInfinite), kWaitObject0);
    EXPECT_EQ(handle.ExitCode(), 7u);
    EXPECT_NE(handle.Id(), 0u);
}

TEST(Thread, StopIsCooperativeAndTheHandleOutlivesTheThread) {
    // Declared outside the block so that it is still there once the Thread has been destroyed.
    ThreadHandle handle;
    {
        Thread thread([](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                std::this_thread::yield();
            }
            return 3u;
        });
        handle = thread.Handle();
    }  // destruction requests the stop and joins
    EXPECT_TRUE(handle.StopRequested());
    EXPECT_EQ(handle.Wait(0), kWaitObject0);
    EXPECT_EQ(handle.ExitCode(), 3u);
    // A handle without a thread counts as finished, so waiting on it returns at once.
    EXPECT_EQ(ThreadHandle().Wait(0), kWaitObject0);
}

TEST(Thread, ARoutineMayDiscardItsOwnThreadObject) {
    auto owner = std::make_shared<std::unique_ptr<Thread>>();
    std::promise<void> started;
    auto ready = started.get_future();
    std::promise<void> go;
    auto goFuture = go.get_future().share();
    *owner = std::make_unique<Thread>([owner, goFuture](const std::stop_token&) {
        // Holds the routine until the main thread has filled the owner and taken its handle; a
        // reset before that would race with the assignment.
        goFuture.wait();
        owner->reset();  // joins itself: detaches instead of deadlocking
        return 0u;
    });
    ThreadHandle handle = (*owner)->Handle();
    go.set_value();
    EXPECT_EQ(handle.Wait(kInfinite), kWaitObject0);
}

TEST(Thread, AWaitEndsWhenTheWaiterIsAskedToStop) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Thread target([released](const std::stop_token&) {
        released.wait();
        return 3u;
    });
    ThreadHandle handle = target.Handle();
    // A waiter that is itself a thread, stopped while it waits.
    Thread waiter([handle](const std::stop_token& stop) { return handle.Wait(kInfinite, stop); });
    std::stop_source never;
    // A token that is never stopped must leave the ordinary timeout result in force.
    EXPECT_EQ(handle.Wait(0, never.get_token()), kWaitTimeout);
    waiter.RequestStop();
    EXPECT_EQ(waiter.Handle().Wait(kInfinite), kWaitObject0);
    EXPECT_EQ(waiter.Handle().ExitCode(), kWaitStopped);
    // Stopping the waiter must not touch the thread it waited for, which is still held by its
    // promise.
    EXPECT_TRUE(handle.IsRunning());
    // A callback on the target's own token runs when its stop is asked for.
    bool called = false;
    // A stop callback runs inside the request, on the requesting thread, so a plain bool is enough
    // and is set when RequestStop returns.
    std::stop_callback noted(handle.StopToken(), [&] { called = true; });
    handle.RequestStop();
    EXPECT_TRUE(called);
    release.set_value();
    EXPECT_EQ(handle.Wait(kInfinite, never.get_token()), kWaitObject0);
    EXPECT_EQ(ThreadHandle().Wait(5, never.get_token()), kWaitObject0);
    EXPECT_FALSE(ThreadHandle().StopToken().stop_possible());
}

TEST(CriticalSection, IsReentrantAndGuardsItsValue) {
    Guarded<int> counter(0);
    {
        auto outer = counter.Lock();
        auto inner = counter.Lock();  // same thread enters again
        *inner += 1;
    }
    std::vector<std::unique_ptr<Thread>> threads;
    for (int t = 0; t < 4; ++t) {
        threads.push_back(std::make_unique<Thread>([&counter](const std::stop_token&) {
            for (int i = 0; i < 1000; ++i) {
                counter.With([](int& value) { ++value; });
            }
            return 0u;
        }));
    }
    // Destroying the threads joins them, so the total is final. The loops do not look at their
    // stop token and run to the end: 1 from above plus 4 times 1000 gives 4001.
    threads.clear();
    EXPECT_EQ(*counter.Lock(), 4001);
}

}  // namespace
}  // namespace qm::platform
