#include "platform/memory/Heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qm::platform {

void GrowHeapsInLargeSteps() {
#if defined(__GLIBC__)
    ::mallopt(M_TOP_PAD, 8 << 20);
    // A fixed limit (the C library's own moves up to each block it unmaps)
    // lets ReserveThreadHeap take a thread's heap in blocks of this size.
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockLimit));
#endif
}

}  // namespace qm::platform
