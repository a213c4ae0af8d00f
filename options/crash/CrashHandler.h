#pragma once

#include "options/log/Logger.h"

namespace qm::options {

// Writes a crash report into the log when the process is about to die of
// a fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT), then hands
// the signal to whatever handled it before, or lets the default action end
// the process. It never keeps the process alive by itself, and a report
// always ends: the part that cannot be made signal-safe has a time limit.
// One report per process: a fault on another thread meanwhile waits for it
// (bounded), then ends the process too. The state is process-wide; an
// object only installs and uninstalls it.
class CrashHandler {
public:
    static constexpr unsigned kDefaultSymbolTimeLimitMs = 10000;

    // Prepares everything the signal handler needs (log path and writer,
    // module names, unwinder, libdw) and installs it, with no logger set.
    void Install();
    // The logger reports go to, or none: then the handler opens its own on
    // the default log file when a crash comes, and keeps it until Uninstall.
    // Set none before the logger is destroyed; a report that is using the
    // old logger meanwhile is waited for (the process then ends).
    void SetLogger(Logger* logger);
    // How long the symbol lookup of a report may take before the report
    // ends without it.
    void SetSymbolTimeLimit(unsigned milliseconds);
    // Puts the previous handlers back, forgets the logger and destroys an
    // own one.
    void Uninstall();
};

}  // namespace qm::options
