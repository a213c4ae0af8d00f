/*
 * Runs a routine on its own thread and publishes its end through a ThreadState that handles read
 * and wait on. The running thread keeps its own reference to that state, so it stays valid even if
 * the Thread object goes first. Stopping is cooperative: a request only sets the token passed to
 * the routine, and destroying or reassigning a Thread requests a stop and then joins.
 */
#include "platform/thread/Thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/thread/SignalStack.h"

namespace qm::platform {

namespace detail {
// `mutex` guards `done` and `exitCode`. `id` is set before the thread starts and not changed
// after, so it is read without the lock; `stop` does its own synchronizing.
struct ThreadState {
    std::mutex mutex;
    std::condition_variable_any ended;
    bool done = false;
    std::uint32_t exitCode = kStillActive;
    std::uint32_t id = 0;
    std::stop_source stop;
};
}  // namespace detail

namespace {
std::atomic<std::uint32_t> nextThreadId{1};
}

std::uint32_t ThreadHandle::Id() const {
    return state_ ? state_->id : 0;
}

std::uint32_t ThreadHandle::ExitCode() const {
    if (!state_) {
        return 0;
    }
    std::lock_guard guard(state_->mutex);
    return state_->exitCode;
}

std::uint32_t ThreadHandle::Wait(std::uint32_t ms) const {
    if (!state_) {
        return kWaitObject0;
    }
    std::unique_lock lock(state_->mutex);
    auto ended = [this] { return state_->done; };
    if (ms == kInfinite) {
        state_->ended.wait(lock, ended);
        return kWaitObject0;
    }
    return state_->ended.wait_for(lock, std::chrono::milliseconds(ms), ended) ? kWaitObject0
                                                                              : kWaitTimeout;
}

std::uint32_t ThreadHandle::Wait(std::uint32_t ms, const std::stop_token& stop) const {
    if (!state_) {
        return kWaitObject0;
    }
    std::unique_lock lock(state_->mutex);
    auto ended = [this] { return state_->done; };
    // The stop-aware waits return the predicate's value, so a thread that has ended counts as
    // ended even if a stop was requested too.
    bool done = ms == kInfinite
                    ? state_->ended.wait(lock, stop, ended)
                    : state_->ended.wait_for(lock, stop, std::chrono::milliseconds(ms), ended);
    if (done) {
        return kWaitObject0;
    }
    return stop.stop_requested() ? kWaitStopped : kWaitTimeout;
}

std::stop_token ThreadHandle::StopToken() const {
    return state_ ? state_->stop.get_token() : std::stop_token();
}

void ThreadHandle::RequestStop() const {
    if (state_) {
        state_->stop.request_stop();
    }
}

bool ThreadHandle::StopRequested() const {
    return state_ && state_->stop.stop_requested();
}

Thread::Thread(Routine routine) : state_(std::make_shared<detail::ThreadState>()) {
    state_->id = nextThreadId.fetch_add(1);
    thread_ = std::thread([state = state_, routine = std::move(routine)] {
        // A stack overflow in the routine must still reach the crash report.
        SignalStack signalStack;
        // Runs without the lock, so handles can poll meanwhile. An exception leaving the routine
        // would terminate the process.
        std::uint32_t code = routine(state->stop.get_token());
        std::lock_guard guard(state->mutex);
        // A routine that returns the STILL_ACTIVE value would look alive
        // forever; the done flag is what waits look at.
        state->exitCode = code;
        state->done = true;
        state->ended.notify_all();
    });
}

Thread::~Thread() {
    // The request must come first, or the join could wait forever on a routine that runs until
    // told to stop.
    RequestStop();
    Join();
}

Thread::Thread(Thread&& other) noexcept
    : state_(std::move(other.state_)), thread_(std::move(other.thread_)) {}

Thread& Thread::operator=(Thread&& other) noexcept {
    if (this != &other) {
        RequestStop();
        // Assigning over a std::thread that is still joinable would call std::terminate.
        Join();
        state_ = std::move(other.state_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

void Thread::Join() {
    if (!thread_.joinable()) {
        return;
    }
    // A thread can't join itself, so when the routine destroys its own Thread it is detached and
    // finishes alone.
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

}  // namespace qm::platform
