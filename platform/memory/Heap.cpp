#include "platform/memory/Heap.h"

// Any C library header defines its version macros (__GLIBC__); without one
// before the test below, the test was always false and the call did nothing.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qm::platform {

void GrowHeapsInLargeSteps() {
#if defined(__GLIBC__)
    ::mallopt(M_TOP_PAD, 8 << 20);
#endif
}

}  // namespace qm::platform
