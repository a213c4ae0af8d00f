#pragma once

#include <cstddef>
#include <cstdlib>

#include "platform/memory/Heap.h"

namespace qm::platform {

// Makes `bytes` of the calling thread's heap writable in a few steps, for a
// thread about to fill it: the C library grows a thread's own heap (not the
// main one) by exactly what each allocation lacks, a page at a time and an
// mprotect each, whatever its top pad says. Blocks taken and given back at
// once keep their pages unwritten (no memory) and the heap writable. Works
// where the program called GrowHeapsInLargeSteps; elsewhere each block is
// mapped and unmapped on its own and nothing changes.
inline void ReserveThreadHeap(std::size_t bytes) {
#if defined(__GLIBC__)
    constexpr std::size_t kBlock = kHeapBlockLimit - 4096;  // under the limit with its header
    constexpr std::size_t kMost = 16;
    void* blocks[kMost] = {};
    std::size_t taken = 0;
    for (; taken < kMost && taken * kBlock < bytes; ++taken) {
        blocks[taken] = std::malloc(kBlock);
        // The compiler may drop a block never used; this use keeps it.
        asm volatile("" : : "r"(blocks[taken]) : "memory");
    }
    while (taken > 0) {
        std::free(blocks[--taken]);
    }
#else
    (void)bytes;
#endif
}

}  // namespace qm::platform
