#include "options/log/FileLogWriter.h"

#include <cstring>

namespace qm::options {

StatusOr<std::unique_ptr<FileLogWriter>> FileLogWriter::Create(std::string path,
                                                               std::size_t capacity) {
    auto writer = std::make_unique<FileLogWriter>(std::move(path), capacity, OpenLater{});
    if (!writer->Open()) {
        return Status::FromErrno(writer->OpenError(), "Error Opening file");
    }
    return writer;
}

FileLogWriter::FileLogWriter(std::string path, std::size_t capacity, OpenLater)
    : path_(std::move(path)), capacity_(capacity), buffer_(std::make_unique<char[]>(capacity)) {}

bool FileLogWriter::Open() {
    if (!fd_) {
        fd_ = platform::OpenForAppending(path_.c_str(), openError_);
    }
    return static_cast<bool>(fd_);
}

void FileLogWriter::WriteOut(const char* data, std::size_t size) {
    if (fd_) {
        // A log has nobody to report its own failures to.
        static_cast<void>(platform::WriteAll(fd_.Get(), std::string_view(data, size)));
    }
}

int FileLogWriter::Flush() {
    if (used_ > 0) {
        WriteOut(buffer_.get(), used_);
    }
    if (fd_) {
        static_cast<void>(platform::SyncData(fd_.Get()));  // as above
    }
    used_ = 0;
    return 0;
}

int FileLogWriter::Write(std::string_view text) {
    // The first test keeps the sum from overflowing. With a capacity of 10 and 6 bytes used, 3
    // more are buffered; 4 would reach 10, so the buffer is flushed and they are written directly.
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
    // Must come first: the old buffer goes, and its text with it.
    Flush();
    if (size != capacity_) {
        buffer_ = std::make_unique<char[]>(size);
        capacity_ = size;
    }
    return 0;
}

}  // namespace qm::options
