#include "platform/crash/PassSignalOn.h"

namespace qm::platform {

void PassSignalOn(const struct sigaction* previous, int signal, siginfo_t* info, void* ucontext) {
    if (previous != nullptr) {
        if ((previous->sa_flags & SA_SIGINFO) != 0 && previous->sa_sigaction != nullptr) {
            previous->sa_sigaction(signal, info, ucontext);
            return;
        }
        if ((previous->sa_flags & SA_SIGINFO) == 0 && previous->sa_handler != SIG_DFL &&
            previous->sa_handler != SIG_IGN && previous->sa_handler != nullptr) {
            previous->sa_handler(signal);
            return;
        }
        if (previous->sa_handler == SIG_IGN && signal == SIGTRAP) {
            return;  // ignored before us: stays ignored
        }
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Blocked while the handler runs: it arrives as the handler returns, and
    // a fault that comes back when its instruction runs again finds the
    // default too.
    ::raise(signal);
}

}  // namespace qm::platform
