#pragma once

#include <signal.h>

namespace qm::platform {

// For a signal handler of ours that does not take a signal: calls the
// handler `previous` (what was installed before ours; null when unknown)
// names, or, when there was none, restores the default action and raises
// the signal again, so the process ends as it would have without us. A
// SIGTRAP that was ignored before stays ignored.
void PassSignalOn(const struct sigaction* previous, int signal, siginfo_t* info, void* ucontext);

}  // namespace qm::platform
