#pragma once

#include <atomic>

namespace qm::platform {

// One module's COM bookkeeping: every live object and every server lock
// counts, and the module may be unloaded only when the count is 0. Each
// module (the add-in, the host) has its own count, as its own copy of this
// header's variable.
class ComModule {
public:
    static void Lock() { Count().fetch_add(1, std::memory_order_relaxed); }
    static void Unlock() { Count().fetch_sub(1, std::memory_order_acq_rel); }
    static long LockCount() { return Count().load(std::memory_order_acquire); }

private:
    static std::atomic<long>& Count() {
        static std::atomic<long> count{0};
        return count;
    }
};

}  // namespace qm::platform
