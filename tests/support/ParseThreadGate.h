#pragma once

#include <cstddef>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>

#include "support/Gate.h"

namespace qm::test {

// One of the gates (tests/support/README.md): a parse gate
// (engine::ParseGate) that holds the first parse thread to reach one point
// (a file's path, or the empty name: a parse's start) until the test opens
// it or the parse is asked to stop, and counts every arrival. Lets a test
// prove a parse was still running when it acted.
class ParseThreadGate : public Gate {
public:
    explicit ParseThreadGate(std::string holdAt) : holdAt_(std::move(holdAt)) {}

    // The callable to pass as the parse gate; the gate must outlive it.
    auto Callable() {
        return [this](std::string_view file, const std::stop_token& stop) { Arrive(file, stop); };
    }

    // True when the held thread was let go by a stop, not by Open.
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
        {
            std::lock_guard lock(mutex_);
            ++(file.empty() ? starts_ : files_);
            if (file != holdAt_ || holding_) {
                return;
            }
            holding_ = true;
        }
        if (!Hold(stop)) {
            std::lock_guard lock(mutex_);
            leftByStop_ = true;
        }
    }

    const std::string holdAt_;
    mutable std::mutex mutex_;
    bool holding_ = false;  // only the first thread at holdAt_ is held
    bool leftByStop_ = false;
    std::size_t files_ = 0;
    std::size_t starts_ = 0;
};

}  // namespace qm::test
