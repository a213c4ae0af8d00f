#pragma once

// A guard for the part of a fault handler that cannot be made safe in a
// signal handler (the symbol reader allocates): when the fault struck a
// thread that holds the allocator's lock, that part waits for ever, and when
// it struck inside the allocator, the heap it finds may be torn.
namespace qm::platform {

using GuardedWork = void (*)(void* context);

enum class GuardedResult { kFinished, kTimedOut, kFaulted };

// Runs `work(context)` on the calling thread and cuts it short after
// `milliseconds` (a timer signal aimed at this thread jumps out of whatever
// it waits in) or when it faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL). Cut
// short, nothing it used may be trusted again (its locks stay held). A
// fault of another thread meanwhile goes to the handler that was there
// before. Async-signal-safe; one call at a time in the process.
GuardedResult RunGuarded(unsigned milliseconds, GuardedWork work, void* context);

}  // namespace qm::platform
