#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/win/Window.h"

namespace qm::platform {

// The answer slot of a message sent across threads.
class SentReply {
public:
    void Set(LRESULT result);
    LRESULT Wait();

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    bool done_ = false;
    LRESULT result_ = 0;
};

// A queued message holds only the weak handle: a window that is gone when
// the message is pumped gets nothing.
struct Message {
    HWND window;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Set for a cross-thread SendMessage, whose sender waits for the result.
    std::shared_ptr<SentReply> reply;
};

// One thread's message queue. Any thread may post; only the owning thread
// takes messages out and dispatches them, in the order they were posted.
class MessageQueue {
public:
    // The calling thread's queue, made on first use. When the thread ends
    // the queue is closed: later posts fail and waiting senders get 0.
    static std::shared_ptr<MessageQueue> ForCurrentThread();

    bool Post(Message message);
    // Takes the oldest message, if there is one.
    bool Peek(Message& message);
    // Waits at most `ms` milliseconds (kInfinite: no limit) for a message.
    bool Get(Message& message, std::uint32_t ms);
    std::size_t Size() const;

    // Dispatches the messages present now; returns how many.
    std::size_t PumpPending();
    // Waits for and dispatches messages until `done` holds (checked before
    // each wait) or `ms` milliseconds pass; returns whether `done` held.
    bool PumpUntil(const std::function<bool()>& done, std::uint32_t ms);

    void Close();

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Message> messages_;
    bool closed_ = false;
};

// Delivers one message to its window procedure (and answers its sender).
LRESULT DispatchMessage(const Message& message);

}  // namespace qm::platform
