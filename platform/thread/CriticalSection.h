#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace qm::platform {

// A re-entrant lock: the thread that holds it may enter again (a walk that
// holds the database's lock may save a file, whose re-scan takes it too).
// Meets the standard Lockable requirements, so std::lock_guard and
// std::unique_lock work with it. A waiter can give up when its stop token
// is asked to stop, so a thread waiting behind a long holder stays stoppable.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() {
        std::unique_lock guard(mutex_);
        free_.wait(guard, [&] { return Takeable(); });
        Take();
    }
    // Waits for the lock unless `stop` is requested first; false then.
    bool Enter(const std::stop_token& stop) {
        std::unique_lock guard(mutex_);
        if (!free_.wait(guard, stop, [&] { return Takeable(); })) {
            return false;
        }
        Take();
        return true;
    }
    bool TryEnter() {
        std::lock_guard guard(mutex_);
        if (!Takeable()) {
            return false;
        }
        Take();
        return true;
    }
    void Leave() {
        {
            std::lock_guard guard(mutex_);
            if (--depth_ > 0) {
                return;
            }
            owner_ = {};
        }
        free_.notify_all();
    }

    void lock() { Enter(); }
    bool try_lock() { return TryEnter(); }
    void unlock() { Leave(); }

private:
    bool Takeable() const { return depth_ == 0 || owner_ == std::this_thread::get_id(); }
    void Take() {
        owner_ = std::this_thread::get_id();
        ++depth_;
    }

    std::mutex mutex_;
    std::condition_variable_any free_;
    std::thread::id owner_;
    unsigned depth_ = 0;
};

// A value that can only be reached while its critical section is held.
template <typename T>
class Guarded {
public:
    // Access to the value for as long as this object lives.
    class Locked {
    public:
        Locked(CriticalSection& lock, T& value) : guard_(lock), value_(&value) {}
        Locked(CriticalSection& lock, T& value, std::adopt_lock_t)
            : guard_(lock, std::adopt_lock), value_(&value) {}
        T& operator*() const { return *value_; }
        T* operator->() const { return value_; }

    private:
        std::unique_lock<CriticalSection> guard_;
        T* value_;
    };

    template <typename... Args>
    explicit Guarded(Args&&... args) : value_(std::forward<Args>(args)...) {}

    Locked Lock() { return Locked(lock_, value_); }
    // Nothing when `stop` is requested before the lock is free.
    std::optional<Locked> Lock(const std::stop_token& stop) {
        if (!lock_.Enter(stop)) {
            return std::nullopt;
        }
        return std::optional<Locked>(std::in_place, lock_, value_, std::adopt_lock);
    }

    template <typename F>
    decltype(auto) With(F&& f) {
        std::lock_guard guard(lock_);
        return std::forward<F>(f)(value_);
    }

    // The raw lock, for callers that hold it across several steps (walks).
    CriticalSection& Lockable() { return lock_; }

private:
    CriticalSection lock_;
    T value_;
};

}  // namespace qm::platform
