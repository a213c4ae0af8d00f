#include "options/crash/CrashHandler.h"

#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "options/crash/CrashReport.h"
#include "options/log/FileLogWriter.h"
#include "options/log/LogLocation.h"
#include "platform/crash/DwarfSymbols.h"
#include "platform/crash/FaultSignal.h"
#include "platform/crash/LoadedModules.h"
#include "platform/crash/StackWalk.h"
#include "platform/fs/Directories.h"
#include "platform/thread/SystemIds.h"

namespace qm::options {
namespace {

// What a report is doing: none yet, being written, done and passed on.
enum ReportState : int { kNoReport, kWriting, kPassedOn };

std::atomic<Logger*> gLogger{nullptr};
// Made at Install, opened only by a crash that finds no logger set.
std::unique_ptr<Logger> gStandby;
FileLogWriter* gStandbyWriter = nullptr;
std::atomic<bool> gOwnLogger{false};
std::atomic<int> gReport{kNoReport};
std::atomic<std::uint32_t> gReporter{0};
std::atomic<unsigned> gSymbolTimeLimitMs{CrashHandler::kDefaultSymbolTimeLimitMs};
char gLogPath[4096] = {};

Logger* ReportLogger() {
    Logger* logger = gLogger.load();
    if (logger != nullptr || !gStandby) {
        return logger;
    }
    // A folder that cannot be made shows as the file that cannot be opened.
    static_cast<void>(platform::MakeDirectories(platform::ParentFolder(gLogPath)));
    if (!gStandbyWriter->Open()) {
        return nullptr;  // no report, but the previous handler still runs
    }
    gOwnLogger = true;
    gLogger = gStandby.get();
    return gStandby.get();
}

void Nap() {
    timespec pause{0, 1000000};  // 1 ms
    ::nanosleep(&pause, nullptr);
}

std::uint64_t NowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec / 1000000);
}

// A fault on a second thread while a report is written: it waits for the
// report to end (as long as a report can take) and then for the first
// thread's signal to end the process; only if that never happens does it
// pass its own fault on.
void WaitForTheReport() {
    constexpr std::uint64_t kRestOfTheReportMs = 5000;
    constexpr std::uint64_t kEndOfTheProcessMs = 2000;
    std::uint64_t deadline = NowMs() + gSymbolTimeLimitMs.load() + kRestOfTheReportMs;
    while (gReport.load() != kPassedOn && NowMs() < deadline) {
        Nap();
    }
    deadline = NowMs() + kEndOfTheProcessMs;
    while (NowMs() < deadline) {
        Nap();
    }
}

void OnFault(int signal, siginfo_t* info, void* ucontext) {
    int savedErrno = errno;
    int none = kNoReport;
    if (gReport.compare_exchange_strong(none, kWriting)) {
        gReporter = platform::CurrentThreadId();
        platform::FaultInfo fault;
        platform::ReadFault(signal, info, ucontext, fault);
        if (Logger* logger = ReportLogger()) {
            WriteCrashReport(*logger, fault, gSymbolTimeLimitMs.load());
            bool flushEach = logger->FlushEach();
            logger->SetFlushEach(false);
            logger->Write("\n");
            logger->SetFlushEach(flushEach);
        }
        gReport = kPassedOn;
    } else if (gReporter.load() != platform::CurrentThreadId()) {
        WaitForTheReport();
    }
    // Also a fault of the report itself, or one that comes back after the
    // previous handler let the process live: passed on at once.
    platform::PassFaultOn(signal, info, ucontext);
    errno = savedErrno;
}

}  // namespace

void CrashHandler::Install() {
    if (platform::FaultHandlerInstalled()) {
        return;
    }
    platform::PrepareModuleNames();
    platform::PrepareStackWalk();
    static_cast<void>(platform::DwarfSymbols::Load());  // without it: the plain stack
    std::string path = DefaultLogPath();
    std::size_t length = std::min(path.size(), sizeof gLogPath - 1);
    std::memcpy(gLogPath, path.data(), length);
    gLogPath[length] = '\0';
    auto writer = std::make_unique<FileLogWriter>(std::string(gLogPath), kDefaultLogBufferSize,
                                                  FileLogWriter::OpenLater{});
    gStandbyWriter = writer.get();
    gStandby = std::make_unique<Logger>(std::move(writer));
    gLogger = nullptr;  // one set before an Uninstall may be gone by now
    gOwnLogger = false;
    gReport = kNoReport;
    gReporter = 0;
    platform::InstallFaultHandler(OnFault);
}

void CrashHandler::SetLogger(Logger* logger) {
    gLogger = logger;
    // A report that took the old logger before this may still be writing
    // through it; it ends with the process (passed on only after it ended).
    while (gReport.load() == kWriting && gReporter.load() != platform::CurrentThreadId()) {
        Nap();
    }
}

void CrashHandler::SetSymbolTimeLimit(unsigned milliseconds) {
    gSymbolTimeLimitMs = milliseconds;
}

void CrashHandler::Uninstall() {
    platform::UninstallFaultHandler();
    SetLogger(nullptr);
    gOwnLogger = false;
    gStandbyWriter = nullptr;
    gStandby.reset();
}

}  // namespace qm::options
