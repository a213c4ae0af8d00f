// Installs the crash handler, then dies of the fault named by argv[1]:
// segv, fpe, ill, trap, abort, bus, overflow (on the main thread),
// thread-overflow (on a platform::Thread), malloc-kill (SIGSEGV sent to a
// thread that loops on malloc and free), second-fault (a second thread
// faults while the report of the first is being written). Options:
// --logger (the add-in's own logger is set), --logger-gone (a logger was
// set and deleted around an Uninstall before the Install that counts),
// --previous FILE (a handler installed before ours writes FILE when it
// runs), --no-libdw (as on a system without libdw), --symbol-limit MS.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "options/crash/CrashHandler.h"
#include "options/log/FileLogWriter.h"
#include "options/log/LogLocation.h"
#include "platform/crash/DwarfSymbols.h"
#include "platform/fs/Directories.h"
#include "platform/thread/Thread.h"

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

// A parse-like worker: a deep descent, here without end.
int OverflowOnAThread() {
    qm::platform::Thread worker(
        [](std::stop_token) { return static_cast<std::uint32_t>(CrashChildRecurse(0)); });
    worker.Join();
    return 4;
}

std::atomic<pthread_t> gAllocator{};
std::atomic<long> gAllocations{0};

// The report's symbol reader allocates; here the fault comes to a thread
// that may be inside the allocator, holding its lock.
int KillAnAllocatingThread() {
    qm::platform::Thread worker([](std::stop_token) -> std::uint32_t {
        gAllocator = ::pthread_self();
        for (std::size_t i = 0;; ++i) {
            std::size_t size = 16 + (i * 7919) % 200000;  // small ones and ones past the caches
            char* volatile block = static_cast<char*>(std::malloc(size));
            block[0] = 1;
            std::free(block);
            ++gAllocations;
        }
    });
    while (gAllocations.load() < 20000) {
    }
    ::pthread_kill(gAllocator.load(), SIGSEGV);
    worker.Join();
    return 4;
}

std::atomic<bool> gSecondFaultNow{false};
std::atomic<pid_t> gSecondThread{0};

// True once `thread` runs a handler of SIGFPE (the signal is blocked there).
bool InFpeHandler(pid_t thread) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/status", static_cast<int>(thread));
    int fd = ::open(path, O_RDONLY);
    if (fd < 0) {
        return false;
    }
    char text[4096];
    ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    text[got > 0 ? got : 0] = '\0';
    const char* blocked = std::strstr(text, "SigBlk:");
    return blocked != nullptr &&
           (std::strtoull(blocked + 7, nullptr, 16) & (1ull << (SIGFPE - 1))) != 0;
}

// Writes the report to the log file; when the registers come, it makes the
// second thread fault and goes on only once that thread is in its handler.
class SecondFaultWriter : public qm::options::LogWriter {
public:
    SecondFaultWriter()
        : file_(qm::options::DefaultLogPath(), qm::options::kDefaultLogBufferSize,
                qm::options::FileLogWriter::OpenLater{}) {
        static_cast<void>(file_.Open());  // unopened, the report is missing and the test says so
    }
    int Flush() override { return file_.Flush(); }
    int Write(std::string_view text) override {
        if (text.starts_with("\nRegisters") && !gSecondFaultNow.exchange(true)) {
            for (int i = 0; i < 20000 && !InFpeHandler(gSecondThread.load()); ++i) {
                timespec pause{0, 1000000};
                ::nanosleep(&pause, nullptr);
            }
        }
        return file_.Write(text);
    }
    int SetBufferSize(std::size_t size) override { return file_.SetBufferSize(size); }

private:
    qm::options::FileLogWriter file_;
};

int FaultOnTwoThreads(qm::options::CrashHandler& handler) {
    static_cast<void>(
        qm::platform::MakeDirectories(qm::platform::ParentFolder(qm::options::DefaultLogPath())));
    static qm::options::Logger logger(std::make_unique<SecondFaultWriter>());
    handler.SetLogger(&logger);
    qm::platform::Thread second([](std::stop_token) -> std::uint32_t {
        gSecondThread = ::gettid();
        while (!gSecondFaultNow.load()) {
        }
        return static_cast<std::uint32_t>(CrashChildDivide());
    });
    while (gSecondThread.load() == 0) {
    }
    return CrashChildAccessViolation();
}

// Sets a logger, uninstalls, deletes the logger and makes its memory
// unreadable, then installs again: the handler must not remember it.
void LeaveAGoneLogger(qm::options::CrashHandler& handler) {
    handler.Install();
    const std::size_t size = (sizeof(qm::options::Logger) + 4095) / 4096 * 4096;
    void* page = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    static_cast<void>(
        qm::platform::MakeDirectories(qm::platform::ParentFolder(qm::options::DefaultLogPath())));
    auto* logger = new (page) qm::options::Logger(
        qm::options::FileLogWriter::Create(qm::options::DefaultLogPath() + ".gone",
                                           qm::options::kDefaultLogBufferSize)
            .value());
    handler.SetLogger(logger);
    handler.Uninstall();
    logger->~Logger();
    ::mprotect(page, size, PROT_NONE);
}

int Fault(const std::string& kind) {
    if (kind == "overflow") {
        return CrashChildRecurse(0);
    }
    if (kind == "thread-overflow") {
        return OverflowOnAThread();
    }
    if (kind == "malloc-kill") {
        return KillAnAllocatingThread();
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
    bool goneLogger = false;
    unsigned symbolLimit = qm::options::CrashHandler::kDefaultSymbolTimeLimitMs;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--logger") == 0) {
            useLogger = true;
        } else if (std::strcmp(argv[i], "--logger-gone") == 0) {
            goneLogger = true;
        } else if (std::strcmp(argv[i], "--symbol-limit") == 0 && i + 1 < argc) {
            symbolLimit = static_cast<unsigned>(std::atoi(argv[++i]));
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
    if (goneLogger) {
        LeaveAGoneLogger(handler);
    }
    handler.Install();
    handler.SetSymbolTimeLimit(symbolLimit);
    std::unique_ptr<qm::options::Logger> logger;
    if (useLogger) {
        logger = qm::options::CreateDefaultLogger();
        handler.SetLogger(logger.get());
    }
    if (std::strcmp(argv[1], "second-fault") == 0) {
        return FaultOnTwoThreads(handler);
    }
    return Fault(argv[1]);
}
