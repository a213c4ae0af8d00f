// Installs the crash handler, then dies of the fault named by argv[1]:
// segv, fpe, ill, trap, abort, bus or overflow. Options: --logger (the add-in's own
// logger is set), --previous FILE (a handler installed before ours writes
// FILE when it runs), --no-libdw (as on a system without libdw).
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "options/crash/CrashHandler.h"
#include "options/log/LogLocation.h"
#include "platform/crash/DwarfSymbols.h"

namespace {

const char* gMarker = nullptr;

void PreviousHandler(int signal) {
    int fd = ::open(gMarker, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    (void)!::write(fd, "previous handler ran\n", 21);
    ::close(fd);
    ::signal(signal, SIG_DFL);  // the fault comes back and ends the process
}

// Out of line, so that each fault has a frame of its own in the report.
#define QM_REAL_FAULT __attribute__((noinline))

QM_REAL_FAULT int CrashChildAccessViolation() {
    volatile std::uintptr_t where = 16;
    *reinterpret_cast<volatile int*>(where) = 1;
    return 0;
}

QM_REAL_FAULT int CrashChildDivide() {
    volatile int zero = 0;
    volatile int one = 1;
    return one / zero;
}

QM_REAL_FAULT int CrashChildIllegal() {
    __builtin_trap();
}

QM_REAL_FAULT int CrashChildBus() {
    std::string path = qm::options::DefaultLogPath() + ".bus";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ::unlink(path.c_str());
    void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);  // past the empty file
    return *static_cast<volatile char*>(page);
}

volatile bool gDeeper = true;  // always true; the compiler cannot know

QM_REAL_FAULT int CrashChildRecurse(int depth) {
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    if (!gDeeper) {
        return frame[0];
    }
    return CrashChildRecurse(depth + 1) + frame[0];  // not a tail call
}

int Fault(const std::string& kind) {
    if (kind == "overflow") {
        return CrashChildRecurse(0);
    }
    if (kind == "segv") {
        return CrashChildAccessViolation();
    }
    if (kind == "fpe") {
        return CrashChildDivide();
    }
    if (kind == "ill") {
        return CrashChildIllegal();
    }
    if (kind == "bus") {
        return CrashChildBus();
    }
    if (kind == "trap") {
        ::raise(SIGTRAP);
    }
    if (kind == "abort") {
        std::abort();
    }
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (argc < 2) {
        return 2;
    }
    bool useLogger = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--logger") == 0) {
            useLogger = true;
        } else if (std::strcmp(argv[i], "--no-libdw") == 0) {
            qm::platform::DwarfSymbols::Disable();
        } else if (std::strcmp(argv[i], "--previous") == 0 && i + 1 < argc) {
            gMarker = argv[++i];
            for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT}) {
                ::signal(signal, PreviousHandler);
            }
        }
    }
    qm::options::CrashHandler handler;
    handler.Install();
    std::unique_ptr<qm::options::Logger> logger;
    if (useLogger) {
        logger = qm::options::CreateDefaultLogger();
        handler.SetLogger(logger.get());
    }
    return Fault(argv[1]);
}
