#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace qm::platform {

// Win32-style values, so code written against thread exit codes and waits
// reads as it would on the original platform.
inline constexpr std::uint32_t kStillActive = 259;  // STILL_ACTIVE
inline constexpr std::uint32_t kWaitObject0 = 0;    // WAIT_OBJECT_0
inline constexpr std::uint32_t kWaitTimeout = 258;  // WAIT_TIMEOUT
inline constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;
// A wait given up because the waiting thread was asked to stop.
inline constexpr std::uint32_t kWaitStopped = 0xC0;  // as WAIT_IO_COMPLETION

namespace detail {
struct ThreadState;
}

// A waitable reference to a thread; copies refer to the same thread and stay
// valid after the thread ended and after its `Thread` object is gone.
class ThreadHandle {
public:
    ThreadHandle() = default;

    explicit operator bool() const { return state_ != nullptr; }
    std::uint32_t Id() const;
    // kStillActive while the routine runs, then its result.
    std::uint32_t ExitCode() const;
    bool IsRunning() const { return ExitCode() == kStillActive; }
    // kWaitObject0 once the thread has ended, kWaitTimeout when `ms` passed
    // first; an empty handle counts as ended.
    std::uint32_t Wait(std::uint32_t ms) const;
    // As Wait, but kWaitStopped as soon as `stop` is requested, so a waiting
    // thread can itself be stopped.
    std::uint32_t Wait(std::uint32_t ms, const std::stop_token& stop) const;
    // Asks the routine to leave at its next check of its stop token.
    void RequestStop() const;
    bool StopRequested() const;
    // The routine's stop token (a never-stopped one for an empty handle),
    // for callbacks that should run when a stop is requested.
    std::stop_token StopToken() const;

private:
    friend class Thread;
    explicit ThreadHandle(std::shared_ptr<detail::ThreadState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::ThreadState> state_;
};

// Owns one running thread. Threads are stopped cooperatively: destruction
// requests a stop and joins, so nothing the routine uses may go away first
// unless the routine holds shared ownership of it.
class Thread {
public:
    using Routine = std::function<std::uint32_t(std::stop_token)>;

    Thread() = default;
    // Starts `routine`; throws std::system_error when no thread can be made.
    explicit Thread(Routine routine);
    ~Thread();
    Thread(Thread&&) noexcept;
    Thread& operator=(Thread&&) noexcept;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    ThreadHandle Handle() const { return ThreadHandle(state_); }
    bool Joinable() const { return thread_.joinable(); }
    void RequestStop() const { Handle().RequestStop(); }
    // Waits for the routine to end. Called from the thread itself (a routine
    // that discards its own owner), it detaches instead.
    void Join();

private:
    std::shared_ptr<detail::ThreadState> state_;
    std::thread thread_;
};

}  // namespace qm::platform
