#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "options/log/LogWriter.h"

namespace qm::options {

// Formats log lines and hands them to a LogWriter. A line reads
//  " Process : 0x04d2 : Thread : 0x10e1 : Time :  14:05:09 ms:042 : Level :    LOG ERROR :
//  Message : text\n" (one line; the message brings its own line end).
// No lock: the add-in uses it on one thread, the crash handler on the
// failing one.
class Logger {
public:
    static constexpr int kError = 0;
    static constexpr int kWarning = 1;
    static constexpr int kInfo = 2;
    static constexpr std::size_t kFormatBufferSize = 8192;

    // Owns the writer and deletes it when destroyed.
    explicit Logger(std::unique_ptr<LogWriter> writer);
    // Uses a writer that someone else owns.
    explicit Logger(LogWriter& writer);
    // Flushes the writer first.
    virtual ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Writes one line when `level` is not above the maximum level; lines
    // are cut at 8191 characters. Returns 0.
    int Log(int level, const char* message);
    int Log(int level, const std::string& message) { return Log(level, message.c_str()); }
    // Hands the text to the writer unchanged (flushing it when flush-each is
    // on). Neither allocates nor locks. Returns 0.
    int Write(std::string_view text);

    // The name of a level outside 0..2.
    virtual const char* LevelName(int level) const;

    void SetMaxLevel(int level) { maxLevel_ = level; }
    bool FlushEach() const { return flushEach_; }
    void SetFlushEach(bool on) { flushEach_ = on; }
    bool WithTime() const { return withTime_; }
    void SetWithTime(bool on) { withTime_ = on; }
    LogWriter& Writer() { return *writer_; }

private:
    const char* NameOf(int level) const;
    void FormatTime();

    std::unique_ptr<LogWriter> ownedWriter_;
    LogWriter* writer_;
    int maxLevel_ = kInfo;
    bool flushEach_ = true;
    bool withTime_ = true;
    char format_[kFormatBufferSize] = {};
    std::string timeText_;
};

}  // namespace qm::options
