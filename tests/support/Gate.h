#pragma once

#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace qm::test {

// The gates (tests/support/README.md): a thread of the code under test is
// held at one point until the test opens the gate, so the test acts while
// that work is provably still running. Each holds one kind of work and
// speaks the same words: the held thread calls Hold(); the test waits with
// WaitUntilHeld() and lets it go with Open(); once open a gate stays open.
//   Gate             any thread that calls Hold() (e.g. from a hook)
//   DebuggerGate     a debugger's evaluation of one expression
//   ParseThreadGate  a keyword parse at one file, or at its start
//   GatedDatabase    a keyword database's parse, with its lock taken
class Gate {
public:
    Gate() = default;
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // The held thread's side: returns once the gate is open.
    void Hold() {
        std::unique_lock lock(mutex_);
        MarkHeld();
        changed_.wait(lock, [this] { return open_; });
    }
    // Returns once the gate is open (true) or `stop` is requested (false).
    bool Hold(const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        MarkHeld();
        return changed_.wait(lock, stop, [this] { return open_; });
    }

    // The test's side.
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool IsOpen() const {
        std::lock_guard lock(mutex_);
        return open_;
    }
    // Returns once a thread has reached the gate (it may have gone on since,
    // if the gate is open).
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    bool WasHeld() const {
        std::lock_guard lock(mutex_);
        return held_;
    }

private:
    void MarkHeld() {
        held_ = true;
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    bool held_ = false;
    bool open_ = false;
};

}  // namespace qm::test
