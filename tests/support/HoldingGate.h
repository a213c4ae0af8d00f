#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace qm::test {

// A parse gate (engine::ParseGate) that holds the first parse thread to
// reach one point (a file's path, or the empty name: a parse's start) until
// the test releases it or the parse is asked to stop, and records every
// arrival. Lets a test prove a parse was still running when it acted.
class HoldingGate {
public:
    explicit HoldingGate(std::string holdAt) : holdAt_(std::move(holdAt)) {}

    // The callable to pass as the parse gate; the gate must outlive it.
    auto Callable() {
        return [this](std::string_view file, const std::stop_token& stop) { Arrive(file, stop); };
    }

    void WaitHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return held_; });
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }
    // True when the held thread was let go by a stop, not by Release.
    bool LeftByStop() const {
        std::lock_guard lock(mutex_);
        return leftByStop_;
    }
    // Arrivals at source files (parse starts not counted).
    std::size_t Files() const {
        std::lock_guard lock(mutex_);
        return files_;
    }
    std::size_t Starts() const {
        std::lock_guard lock(mutex_);
        return starts_;
    }

private:
    void Arrive(std::string_view file, const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        ++(file.empty() ? starts_ : files_);
        if (file != holdAt_ || held_) {
            return;
        }
        held_ = true;
        changed_.notify_all();
        if (!changed_.wait(lock, stop, [&] { return released_; })) {
            leftByStop_ = true;
        }
    }

    const std::string holdAt_;
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    bool held_ = false;
    bool released_ = false;
    bool leftByStop_ = false;
    std::size_t files_ = 0;
    std::size_t starts_ = 0;
};

}  // namespace qm::test
