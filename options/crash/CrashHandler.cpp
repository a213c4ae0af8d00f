#include "options/crash/CrashHandler.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

#include "options/crash/CrashReport.h"
#include "options/log/FileLogWriter.h"
#include "options/log/LogLocation.h"
#include "platform/crash/DwarfSymbols.h"
#include "platform/crash/FaultSignal.h"
#include "platform/crash/LoadedModules.h"
#include "platform/crash/StackWalk.h"

namespace qm::options {
namespace {

std::atomic<Logger*> gLogger{nullptr};
// Made at Install, opened only by a crash that finds no logger set.
std::unique_ptr<Logger> gStandby;
FileLogWriter* gStandbyWriter = nullptr;
std::atomic<bool> gOwnLogger{false};
std::atomic<bool> gReported{false};
char gLogPath[4096] = {};

// mkdir for each folder of the log path, without allocating.
void MakeLogFoldersInHandler() {
    char path[sizeof gLogPath];
    std::memcpy(path, gLogPath, sizeof path);
    for (char* slash = std::strchr(path + 1, '/'); slash != nullptr;
         slash = std::strchr(slash + 1, '/')) {
        *slash = '\0';
        ::mkdir(path, 0700);
        *slash = '/';
    }
}

Logger* ReportLogger() {
    Logger* logger = gLogger.load();
    if (logger != nullptr || !gStandby) {
        return logger;
    }
    MakeLogFoldersInHandler();
    if (!gStandbyWriter->Open()) {
        return nullptr;  // no report, but the previous handler still runs
    }
    gOwnLogger = true;
    gLogger = gStandby.get();
    return gStandby.get();
}

void OnFault(int signal, siginfo_t* info, void* ucontext) {
    int savedErrno = errno;
    if (!gReported.exchange(true)) {
        platform::FaultInfo fault;
        platform::ReadFault(signal, info, ucontext, fault);
        if (Logger* logger = ReportLogger()) {
            WriteCrashReport(*logger, fault);
            bool flushEach = logger->FlushEach();
            logger->SetFlushEach(false);
            logger->Write("\n");
            logger->SetFlushEach(flushEach);
        }
    }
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
    platform::DwarfSymbols::Load();
    std::string path = DefaultLogPath();
    std::size_t length = std::min(path.size(), sizeof gLogPath - 1);
    std::memcpy(gLogPath, path.data(), length);
    gLogPath[length] = '\0';
    auto writer = std::make_unique<FileLogWriter>(std::string(gLogPath), kDefaultLogBufferSize,
                                                  FileLogWriter::OpenLater{});
    gStandbyWriter = writer.get();
    gStandby = std::make_unique<Logger>(std::move(writer));
    gOwnLogger = false;
    gReported = false;
    platform::InstallFaultHandler(OnFault);
}

void CrashHandler::SetLogger(Logger* logger) {
    gLogger = logger;
}

void CrashHandler::Uninstall() {
    platform::UninstallFaultHandler();
    if (gOwnLogger.exchange(false) && gLogger.load() == gStandby.get()) {
        gLogger = nullptr;
    }
    gStandbyWriter = nullptr;
    gStandby.reset();
}

}  // namespace qm::options
