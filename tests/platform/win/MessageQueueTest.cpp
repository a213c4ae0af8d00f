#include <gtest/gtest.h>

#include <atomic>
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
    ASSERT_TRUE(window->Queue()->PumpUntil([&] { return !window->seen.empty(); }, kInfinite));
    worker.Join();
    EXPECT_EQ(result.load(), 42);
}

TEST(MessageQueueTest, MessagesToAWindowDestroyedBeforeThePumpAreDropped) {
    auto window = Window::Create<LoggingWindow>(HWND());
    auto queue = window->Queue();
    ASSERT_TRUE(PostMessage(window->Handle(), WM_USER, 1, 0));
    window.reset();
    EXPECT_EQ(queue->PumpPending(), 1u);  // taken out, delivered to nobody
    EXPECT_EQ(queue->Size(), 0u);
}

TEST(MessageQueueTest, AQueueWhoseThreadEndedRefusesPostsAndReleasesSenders) {
    std::shared_ptr<Window> window;
    Thread owner([&](std::stop_token) {
        window = Window::Create<LoggingWindow>(HWND());
        return 0u;
    });
    owner.Join();
    EXPECT_FALSE(PostMessage(window->Handle(), WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(window->Handle(), WM_USER, 5, 0), 0) << "must not wait forever";
}

TEST(MessageQueueTest, PumpUntilGivesUpAfterItsTimeLimit) {
    auto queue = MessageQueue::ForCurrentThread();
    EXPECT_FALSE(queue->PumpUntil([] { return false; }, 1));
}

}  // namespace
}  // namespace qm::platform
