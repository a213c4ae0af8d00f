/*
 * Formats log lines in one fixed buffer and passes them to a LogWriter. Log filters by level,
 * fetches the level name and the time text, builds the line and gives it to Write, which flushes
 * after it when asked to. The buffer and the time text belong to the object, so calls to Log on
 * one Logger must not overlap.
 */
#include "options/log/Logger.h"

#include <cstdio>
#include <ctime>

#include "platform/thread/SystemIds.h"

namespace qm::options {

// The writer must not be null, as the destructor calls it; ownedWriter_ is declared before writer_
// and so is set when get() runs.
Logger::Logger(std::unique_ptr<LogWriter> writer)
    : ownedWriter_(std::move(writer)), writer_(ownedWriter_.get()) {}

Logger::Logger(LogWriter& writer) : writer_(&writer) {}

Logger::~Logger() {
    writer_->Flush();
}

const char* Logger::LevelName(int /*level*/) const {
    return " LOG NOT IMPLEMENTED CATEGORY : ";
}

const char* Logger::NameOf(int level) const {
    switch (level) {
        case kError:
            return "LOG ERROR";
        case kWarning:
            return "LOG WARNING";
        case kInfo:
            return "LOG INFO";
        default:
            return LevelName(level);
    }
}

void Logger::FormatTime() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    std::snprintf(format_, sizeof format_, " %02u:%02u:%02u ms:%03u",
                  static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
                  static_cast<unsigned>(local.tm_sec),
                  static_cast<unsigned>(now.tv_nsec / 1000000));
    // Copied out because Log formats into format_ while it still reads the time text.
    timeText_ = format_;
}

int Logger::Log(int level, const char* message) {
    if (level > maxLevel_) {
        return 0;
    }
    const char* name = NameOf(level);
    if (withTime_) {
        FormatTime();
    } else {
        timeText_.clear();
    }
    int length = std::snprintf(
        format_, sizeof format_,
        " Process : %#06x : Thread : %#04x : Time : %s : Level : %12s : Message : %s",
        static_cast<unsigned>(platform::CurrentProcessId()),
        static_cast<unsigned>(platform::CurrentThreadId()), timeText_.c_str(), name, message);
    if (length < 0) {
        return 0;
    }
    std::size_t size = static_cast<std::size_t>(length);
    // snprintf returns the uncut length: with 9000 the buffer holds 8191 characters and the
    // terminator, so 8191 are written.
    Write(std::string_view(format_, size < sizeof format_ ? size : sizeof format_ - 1));
    return 0;
}

int Logger::Write(std::string_view text) {
    writer_->Write(text);
    if (flushEach_) {
        writer_->Flush();
    }
    return 0;
}

}  // namespace qm::options
