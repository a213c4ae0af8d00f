#pragma once

#include <memory>
#include <string>

#include "options/log/LogWriter.h"
#include "platform/fs/File.h"
#include "platform/status/Status.h"

namespace qm::options {

// Buffers text and writes it to a file that it shares with other readers and
// writers. Writes go straight through to the disk (O_DSYNC), and a new
// writer continues at the end of the file, so nothing of an earlier log is
// lost or half overwritten. Write and Flush neither allocate nor lock, so
// the crash handler may use them from a signal handler.
class FileLogWriter : public LogWriter {
public:
    // A writer with its file open (created with mode 0600), or the failure
    // "Error Opening file: <the system's reason>".
    static StatusOr<std::unique_ptr<FileLogWriter>> Create(std::string path, std::size_t capacity);

    // Prepares everything but the file, which Open() opens later: the crash
    // handler allocates while it is installed and only opens when it fails.
    struct OpenLater {};
    FileLogWriter(std::string path, std::size_t capacity, OpenLater);
    // Opens the file now (only open(2): safe in a signal handler); false
    // when it cannot, with the errno value in OpenError().
    bool Open();
    int OpenError() const { return openError_; }
    bool IsOpen() const { return static_cast<bool>(fd_); }

    // Closes without flushing (the Logger flushes first).
    ~FileLogWriter() override = default;

    int Flush() override;
    int Write(std::string_view text) override;
    int SetBufferSize(std::size_t size) override;

    const std::string& Path() const { return path_; }

private:
    void WriteOut(const char* data, std::size_t size);

    std::string path_;
    platform::UniqueFd fd_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    int openError_ = 0;
};

}  // namespace qm::options
