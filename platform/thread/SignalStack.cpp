#include "platform/thread/SignalStack.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace qm::platform {

SignalStack::SignalStack() {
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) {
        return;  // the thread has one (ours or a sanitizer's)
    }
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // A guard page below it, so a handler that runs out of it faults
    // instead of overwriting other memory.
    void* memory = ::mmap(nullptr, kSize + page, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED) {
        return;
    }
    stack_t stack{};
    stack.ss_sp = static_cast<char*>(memory) + page;
    stack.ss_size = kSize;
    if (::mprotect(memory, page, PROT_NONE) != 0 || ::sigaltstack(&stack, nullptr) != 0) {
        ::munmap(memory, kSize + page);
        return;
    }
    mapping_ = memory;
    guard_ = page;
    thread_ = ::gettid();
}

SignalStack::~SignalStack() {
    if (mapping_ == nullptr || ::gettid() != thread_) {
        return;
    }
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || current.ss_sp != Base() ||
        (current.ss_flags & SS_ONSTACK) != 0) {
        return;  // replaced since, or in use: leave it mapped
    }
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    if (::sigaltstack(&off, nullptr) == 0) {
        ::munmap(mapping_, kSize + guard_);
    }
}

void* SignalStack::Base() const {
    return mapping_ == nullptr ? nullptr : static_cast<char*>(mapping_) + guard_;
}

}  // namespace qm::platform
