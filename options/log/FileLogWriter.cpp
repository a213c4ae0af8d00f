#include "options/log/FileLogWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm::options {

FileLogWriter::FileLogWriter(std::string path, std::size_t capacity)
    : FileLogWriter(std::move(path), capacity, OpenLater{}) {
    if (!Open()) {
        throw LogFileError();
    }
}

FileLogWriter::FileLogWriter(std::string path, std::size_t capacity, OpenLater)
    : path_(std::move(path)), capacity_(capacity), buffer_(std::make_unique<char[]>(capacity)) {}

bool FileLogWriter::Open() {
    if (!fd_) {
        fd_.Reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_DSYNC | O_CLOEXEC, 0600));
    }
    return static_cast<bool>(fd_);
}

void FileLogWriter::WriteOut(const char* data, std::size_t size) {
    while (size > 0 && fd_) {
        ssize_t n = ::write(fd_.Get(), data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;  // a log has nobody to report its own failures to
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

int FileLogWriter::Flush() {
    if (used_ > 0) {
        WriteOut(buffer_.get(), used_);
    }
    if (fd_) {
        ::fdatasync(fd_.Get());
    }
    used_ = 0;
    return 0;
}

int FileLogWriter::Write(std::string_view text) {
    if (text.size() < capacity_ && text.size() + used_ < capacity_) {
        std::memcpy(buffer_.get() + used_, text.data(), text.size());
        used_ += text.size();
        return 0;
    }
    Flush();
    WriteOut(text.data(), text.size());
    return 0;
}

int FileLogWriter::SetBufferSize(std::size_t size) {
    Flush();
    if (size != capacity_) {
        buffer_ = std::make_unique<char[]>(size);
        capacity_ = size;
    }
    return 0;
}

}  // namespace qm::options
