#pragma once

#include <sys/types.h>

#include <cstddef>

namespace qm::platform {

// An alternate signal stack for the calling thread, so that a fault handler
// still runs when the thread's own stack has run out (a signal stack belongs
// to one thread). Does nothing when the thread has one already. Removed and
// freed when the object goes, on the thread that made it; an object destroyed
// on another thread leaves its stack in place, since its thread may still run.
class SignalStack {
public:
    // Room for a crash report with its symbol reader (the debug-line reader
    // alone can take megabytes); pages are only used as they are touched.
    static constexpr std::size_t kSize = std::size_t{8} * 1024 * 1024;

    SignalStack();
    ~SignalStack();
    SignalStack(const SignalStack&) = delete;
    SignalStack& operator=(const SignalStack&) = delete;

    // True when this object installed the thread's signal stack.
    bool Installed() const { return mapping_ != nullptr; }
    // The lowest usable address, or null.
    void* Base() const;

private:
    void* mapping_ = nullptr;
    std::size_t guard_ = 0;
    pid_t thread_ = 0;
};

}  // namespace qm::platform
