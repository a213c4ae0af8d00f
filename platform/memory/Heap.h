#pragma once

namespace qm::platform {

// Has the C library grow the main heap 8 MiB at a time and make a thread's
// new heap 8 MiB writable at once, instead of a page at a time (past those
// 8 MiB a thread's heap still grows by what each allocation lacks): each
// growth is an mprotect that waits for the address space's lock all
// threads share, a fifth of a parse's time on many cores; untouched pages
// cost no memory. Process-wide, so only a program of ours calls it (the
// command line), never code an IDE loads.
void GrowHeapsInLargeSteps();

}  // namespace qm::platform
