#pragma once

#include <unistd.h>

#include <cstdint>

namespace qm::platform {

// The system's numbers for this process and the calling thread, as
// GetCurrentProcessId and GetCurrentThreadId give them (the log shows them).
// Safe in a signal handler.
inline std::uint32_t CurrentProcessId() {
    return static_cast<std::uint32_t>(::getpid());
}

inline std::uint32_t CurrentThreadId() {
    return static_cast<std::uint32_t>(::gettid());
}

}  // namespace qm::platform
