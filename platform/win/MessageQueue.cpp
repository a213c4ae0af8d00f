/*
 * Carries window messages between threads and lets a sender wait for the result. A thread gets its
 * queue on first use; others Post to it, and its own thread takes messages out and hands them to
 * DispatchMessage, which calls the window and completes the reply. When the thread ends its queue
 * closes and answers whatever is still queued, so waiting senders wake. One mutex guards the
 * messages and the closed flag.
 */
#include "platform/win/MessageQueue.h"

#include <chrono>

#include "platform/thread/Thread.h"
#include "platform/win/WindowBackend.h"

namespace qm::platform {

void SentReply::Set(LRESULT result) {
    std::lock_guard guard(mutex_);
    // The first result stands; later calls change nothing.
    if (!done_) {
        done_ = true;
        result_ = result;
        ready_.notify_all();
    }
}

LRESULT SentReply::Wait() {
    std::unique_lock lock(mutex_);
    // The predicate covers a result set before the wait began as well as spurious wakeups.
    ready_.wait(lock, [this] { return done_; });
    return result_;
}

namespace {
// Closes the queue when its thread ends, so nobody waits on it forever.
struct QueueHolder {
    std::shared_ptr<MessageQueue> queue = std::make_shared<MessageQueue>();
    ~QueueHolder() { queue->Close(); }
};
}  // namespace

std::shared_ptr<MessageQueue> MessageQueue::ForCurrentThread() {
    thread_local QueueHolder holder;
    return holder.queue;
}

bool MessageQueue::Post(Message message) {
    {
        std::lock_guard guard(mutex_);
        if (closed_) {
            return false;
        }
        messages_.push_back(std::move(message));
        posted_.notify_one();
    }
    // Runs after the lock is released, because Peek and Size take the same mutex and a backend may
    // call them.
    if (auto backend = GetWindowBackend()) {
        backend->MessagePosted(*this);  // a front end's own loop may be waiting, not Get
    }
    return true;
}

bool MessageQueue::Peek(Message& message) {
    return Get(message, 0);
}

bool MessageQueue::Get(Message& message, std::uint32_t ms) {
    std::unique_lock lock(mutex_);
    auto present = [this] { return !messages_.empty(); };
    if (ms == kInfinite) {
        posted_.wait(lock, present);
    } else if (!posted_.wait_for(lock, std::chrono::milliseconds(ms), present)) {
        return false;
    }
    message = std::move(messages_.front());
    messages_.pop_front();
    return true;
}

std::size_t MessageQueue::Size() const {
    std::lock_guard guard(mutex_);
    return messages_.size();
}

std::size_t MessageQueue::PumpPending() {
    std::size_t count = 0;
    // The size is read once, so messages posted by handlers wait for the next call: with 3 queued
    // and one handler posting another, 3 are dispatched and 1 stays. Peek can come up empty if a
    // handler pumps the queue itself.
    for (std::size_t n = Size(); count < n; ++count) {
        Message message;
        if (!Peek(message)) {
            break;
        }
        DispatchMessage(message);
    }
    return count;
}

bool MessageQueue::PumpUntil(const std::function<bool()>& done, std::uint32_t ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        std::uint32_t wait = kInfinite;
        if (ms != kInfinite) {
            // The time left is worked out anew each round, so a stream of messages does not
            // restart the limit. With ms 0 this gives up without dispatching.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            wait = static_cast<std::uint32_t>(left.count());
        }
        Message message;
        // After a timeout the loop tests done once more before giving up.
        if (Get(message, wait)) {
            DispatchMessage(message);
        }
    }
    return true;
}

void MessageQueue::Close() {
    std::deque<Message> dropped;
    {
        std::lock_guard guard(mutex_);
        closed_ = true;
        dropped.swap(messages_);
    }
    // Replies are completed outside the lock, with 0 as the result of a message that was never
    // dispatched.
    for (auto& message : dropped) {
        if (message.reply) {
            message.reply->Set(0);
        }
    }
}

LRESULT DispatchMessage(const Message& message) {
    LRESULT result = 0;
    if (auto target = message.window.Lock()) {
        result = target->WindowProc(message.message, message.wParam, message.lParam);
    }
    // Set even when the window is gone, or the sender would keep waiting.
    if (message.reply) {
        message.reply->Set(result);
    }
    return result;
}

}  // namespace qm::platform
