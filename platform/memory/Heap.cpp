#include "platform/memory/Heap.h"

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
