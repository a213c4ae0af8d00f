#pragma once

namespace qm::platform {

// Has the C library grow a thread's heap 8 MiB at a time instead of a page:
// each growth is an mprotect that waits for the address space's lock all
// threads share, a fifth of a parse's time on many cores; untouched pages
// cost no memory. Process-wide, so only a program of ours calls it (the
// command line), never code an IDE loads.
void GrowHeapsInLargeSteps();

}  // namespace qm::platform
