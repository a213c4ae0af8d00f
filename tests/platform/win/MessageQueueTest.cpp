/*
 * Exercises the per-thread message queue: how posted, notified and sent messages cross threads,
 * and what becomes of them when a window or its thread goes away. In the usual pattern the test
 * thread owns the window, a worker addresses it only by its handle, and the test thread then
 * pumps. Posted messages reach no window procedure before that pump, so the order of pumping,
 * joining and checking matters in each test. LoggingWindow records what was delivered and on which
 * thread, while WatchedWindow records where it was destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/thread/Thread.h"
#include "platform/win/MessageQueue.h"

namespace qm::platform {
namespace {

struct Seen {
    UINT message;
    WPARAM wParam;
    std::thread::id thread;
};

class LoggingWindow : public Window {
public:
    LoggingWindow() : Window("Logger", 1, "") {}
    // Doubling wParam gives a sender a result it can tell apart from its own argument: 21 comes
    // back as 42.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
        seen.push_back({message, wParam, std::this_thread::get_id()});
        return static_cast<LRESULT>(wParam) * 2;
    }
    std::vector<Seen> seen;  // touched on the owning thread only
};

TEST(MessageQueueTest, PostsFromAWorkerArriveInOrderOnTheOwningThread) {
    auto window = Window::Create<LoggingWindow>(HWND());
    HWND handle = window->Handle();
    Thread worker([handle](std::stop_token) {
        for (WPARAM i = 0; i < 100; ++i) {
            PostMessage(handle, WM_USER, i, 0);
        }
        return 0u;
    });
    // Joining first means all hundred posts are done, so the exact count below does not depend on
    // timing.
    worker.Join();
    EXPECT_TRUE(window->seen.empty()) << "nothing is delivered before the pump runs";

    EXPECT_EQ(window->Queue()->PumpPending(), 100u);
    ASSERT_EQ(window->seen.size(), 100u);
    for (WPARAM i = 0; i < 100; ++i) {
        EXPECT_EQ(window->seen[i].wParam, i);
        EXPECT_EQ(window->seen[i].thread, std::this_thread::get_id());
    }
}

TEST(MessageQueueTest, NotifyFromAnotherThreadDoesNotWaitForThePump) {
    auto window = Window::Create<LoggingWindow>(HWND());
    HWND handle = window->Handle();
    std::atomic<bool> returned{false};
    Thread worker([&](std::stop_token) {
        SendNotifyMessage(handle, PBM_SETRANGE32, 3, 9);
        returned = true;
        return 0u;
    });
    worker.Join();  // would hang if the notice waited for this thread
    EXPECT_TRUE(returned);
    // From another thread the notice is queued like a post, so it counts as one pumped message.
    EXPECT_EQ(window->Queue()->PumpPending(), 1u);
    ASSERT_EQ(window->seen.size(), 1u);
    EXPECT_EQ(window->seen[0].message, PBM_SETRANGE32);
}

TEST(MessageQueueTest, CrossThreadSendWaitsForTheOwnerAndReturnsTheResult) {
    auto window = Window::Create<LoggingWindow>(HWND());
    HWND handle = window->Handle();
    std::atomic<LRESULT> result{0};
    Thread worker([&](std::stop_token) {
        result = SendMessage(handle, WM_USER, 21, 0);
        return 0u;
    });
    // The pump has to run before the join: the worker is blocked in SendMessage until this thread
    // delivers, so joining first would deadlock. The predicate may read `seen` without a lock
    // because the delivery happens on this same thread.
    ASSERT_TRUE(window->Queue()->PumpUntil([&] { return !window->seen.empty(); }, kInfinite));
    worker.Join();
    EXPECT_EQ(result.load(), 42);
}

TEST(MessageQueueTest, MessagesToAWindowDestroyedBeforeThePumpAreDropped) {
    auto window = Window::Create<LoggingWindow>(HWND());
    // Held separately, because the queue is still needed after the window is gone.
    auto queue = window->Queue();
    ASSERT_TRUE(PostMessage(window->Handle(), WM_USER, 1, 0));
    window.reset();
    EXPECT_EQ(queue->PumpPending(), 1u);  // taken out, delivered to nobody
    EXPECT_EQ(queue->Size(), 0u);
}

// Records the thread its destructor ran on.
class WatchedWindow : public Window {
public:
    // Lives outside the window so that it can be read after the destructor has run.
    struct Record {
        std::mutex mutex;
        std::thread::id destroyedOn;
    };
    explicit WatchedWindow(Record* record) : Window("Watched", 1, ""), record_(record) {}
    ~WatchedWindow() override {
        std::lock_guard guard(record_->mutex);
        record_->destroyedOn = std::this_thread::get_id();
    }

private:
    // Not owned; the record must outlive the window.
    Record* record_;
};

TEST(MessageQueueTest, PostingFromAnotherThreadNeverHoldsTheWindow) {
    auto window = Window::Create<LoggingWindow>(HWND());
    HWND handle = window->Handle();
    std::atomic<bool> done{false};
    Thread poster([&](std::stop_token) {
        for (int i = 0; i < 20000; ++i) {
            PostMessage(handle, WM_USER, 0, 0);
            SendNotifyMessage(handle, WM_USER, 1, 0);
        }
        done = true;
        return 0u;
    });
    // The highest owner count sampled while the worker posts. A post that took shared ownership,
    // even briefly, could show up here as 2.
    long most = 0;
    while (!done) {
        most = std::max(most, window.use_count());
    }
    poster.Join();
    EXPECT_EQ(most, 1) << "only this thread may own the window";
    // 20000 rounds of one post and one notice each.
    EXPECT_EQ(window->Queue()->PumpPending(), 40000u);
}

// The owner letting go while a worker posts: the window must go on the
// owner's thread, and what is posted after that is dropped.
TEST(MessageQueueTest, AWindowLetGoWhileAWorkerPostsIsDestroyedByItsOwner) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        WatchedWindow::Record record;
        auto window = Window::Create<WatchedWindow>(HWND(), &record);
        auto queue = window->Queue();
        HWND handle = window->Handle();
        Thread poster([handle](std::stop_token) {
            // Ends only when a post is refused, so the window must be released before the poster
            // is joined.
            while (PostMessage(handle, WM_USER, 0, 0)) {
            }
            return 0u;
        });
        // Makes sure the worker is in full swing when the window goes, and sets the lower bound
        // for the count pumped at the end.
        while (queue->Size() < 100) {
        }
        window.reset();
        poster.Join();
        {
            std::lock_guard guard(record.mutex);
            EXPECT_EQ(record.destroyedOn, std::this_thread::get_id());
        }
        EXPECT_GE(queue->PumpPending(), 100u);  // delivered to nobody
    }
}

TEST(MessageQueueTest, AQueueWhoseThreadEndedRefusesPostsAndReleasesSenders) {
    std::shared_ptr<Window> window;
    Thread owner([&](std::stop_token) {
        // The shared pointer outside the thread keeps the window alive after its owning thread has
        // ended.
        window = Window::Create<LoggingWindow>(HWND());
        return 0u;
    });
    owner.Join();
    EXPECT_FALSE(PostMessage(window->Handle(), WM_USER, 0, 0));
    // A delivered message would have returned 10, twice the 5 sent, so 0 shows that the procedure
    // was not run.
    EXPECT_EQ(SendMessage(window->Handle(), WM_USER, 5, 0), 0) << "must not wait forever";
}

TEST(MessageQueueTest, PumpUntilGivesUpAfterItsTimeLimit) {
    auto queue = MessageQueue::ForCurrentThread();
    // The predicate is never true, so only the time limit can end this wait.
    EXPECT_FALSE(queue->PumpUntil([] { return false; }, 1));
}

}  // namespace
}  // namespace qm::platform
