#pragma once

#include <cstddef>

namespace qm::platform {

// Has the C library grow a thread's heap 8 MiB at a time instead of a page:
// each growth is an mprotect that waits for the address space's lock all
// threads share, a fifth of a parse's time on many cores; untouched pages
// cost no memory. Process-wide, so only a program of ours calls it (the
// command line), never code an IDE loads.
void GrowHeapsInLargeSteps();

// The largest block GrowHeapsInLargeSteps has the C library take from a
// thread's heap rather than map on its own.
inline constexpr std::size_t kHeapBlockLimit = std::size_t{1} << 20;

}  // namespace qm::platform
