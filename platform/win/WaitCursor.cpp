/*
 * Counts nested waits in one atomic shared by all threads.
 */
#include "platform/win/WaitCursor.h"

#include <atomic>

namespace qm::platform {

namespace {
std::atomic<int> waits{0};
}

void BeginWaitCursor() {
    ++waits;
}

void EndWaitCursor() {
    int current = waits.load();
    // Testing and decrementing in one atomic step stops an unmatched end from taking the count
    // below zero.
    while (current > 0 && !waits.compare_exchange_weak(current, current - 1)) {
    }
}

bool IsWaitCursorShown() {
    return waits.load() > 0;
}

}  // namespace qm::platform
