#pragma once

#include <mutex>

namespace qm::platform {

// A re-entrant lock: the thread that holds it may enter again (a walk that
// holds the database's lock may save a file, whose re-scan takes it too).
// Meets the standard Lockable requirements, so std::lock_guard and
// std::unique_lock work with it.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { mutex_.lock(); }
    bool TryEnter() { return mutex_.try_lock(); }
    void Leave() { mutex_.unlock(); }

    void lock() { Enter(); }
    bool try_lock() { return TryEnter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex mutex_;
};

// A value that can only be reached while its critical section is held.
template <typename T>
class Guarded {
public:
    // Access to the value for as long as this object lives.
    class Locked {
    public:
        Locked(CriticalSection& lock, T& value) : guard_(lock), value_(&value) {}
        T& operator*() const { return *value_; }
        T* operator->() const { return value_; }

    private:
        std::unique_lock<CriticalSection> guard_;
        T* value_;
    };

    template <typename... Args>
    explicit Guarded(Args&&... args) : value_(std::forward<Args>(args)...) {}

    Locked Lock() { return Locked(lock_, value_); }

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
