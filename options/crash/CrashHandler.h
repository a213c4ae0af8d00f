#pragma once

#include "options/log/Logger.h"

namespace qm::options {

// Writes a crash report into the log when the process is about to die of
// a fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT), then hands
// the signal to whatever handled it before, or lets the default action end
// the process. It never keeps the process alive by itself. The state is
// process-wide; an object only installs and uninstalls it.
class CrashHandler {
public:
    // Prepares everything the signal handler needs (log path and writer,
    // module names, unwinder, libdw) and installs it.
    void Install();
    // The logger reports go to, or none: then the handler opens its own on
    // the default log file when a crash comes, and keeps it until Uninstall.
    void SetLogger(Logger* logger);
    // Puts the previous handlers back and destroys an own logger.
    void Uninstall();
};

}  // namespace qm::options
