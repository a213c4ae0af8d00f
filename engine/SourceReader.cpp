#include "engine/SourceReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/SourceText.h"

namespace qm::engine {

namespace {

// A carried read, a CR held back and the window itself.
constexpr std::size_t kBufferBytes = SourceReader::kWindowBytes + kReadLimit + 1;

}  // namespace

SourceReader::SourceReader() = default;
SourceReader::~SourceReader() = default;

bool SourceReader::Open(const std::string& path) {
    diskPath_.clear();
    converted_ = filled_ = carry_ = read_ = size_ = 0;
    line_ = 1;
    end_ = done_ = false;
    StatusOr<platform::UniqueFd> opened = platform::OpenRegularFile(path, &diskPath_, &size_);
    if (!opened) {
        error_ = opened.status().Code() != 0 ? opened.status().Code() : EIO;
        fd_.Reset();
        done_ = true;
        return false;
    }
    error_ = 0;
    fd_ = std::move(opened).value();
    if (!buffer_) {
        // Not zeroed: its pages are touched only as far as files fill it.
        buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
    }
    return true;
}

bool SourceReader::Fill() {
    char* data = buffer_.get();
    // Until the buffer is full or read() says the file ends: a regular file
    // may read short anywhere (Linux gives at most 0x7ffff000 bytes a call).
    while (filled_ < kBufferBytes && !end_) {
        const ssize_t got = ::read(fd_.Get(), data + filled_, kBufferBytes - filled_);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            error_ = errno;
            return false;
        }
        filled_ += static_cast<std::size_t>(got);
        read_ += static_cast<std::size_t>(got);
        // Once the size the open found is read, the file ends there: no
        // read more to be told so. One that grew meanwhile (or that says 0,
        // as those of /proc do) is read until a read gives 0.
        if (got == 0 || read_ == size_) {
            end_ = true;
        }
    }
    // A CR at the end of what was read may be the first half of a CR LF.
    const std::size_t raw =
        !end_ && filled_ > converted_ && data[filled_ - 1] == '\r' ? filled_ - 1 : filled_;
    const std::size_t size = platform::ConvertCrLf(data + converted_, raw - converted_);
    if (raw < filled_) {
        data[converted_ + size] = '\r';
    }
    filled_ = converted_ + size + (filled_ - raw);
    converted_ += size;
    return true;
}

bool SourceReader::Next(SourceText& text) {
    if (done_) {
        return false;
    }
    char* data = buffer_.get();
    if (carry_ != 0) {
        std::memmove(data, data + carry_, filled_ - carry_);
        converted_ -= carry_;
        filled_ -= carry_;
        carry_ = 0;
    }
    if (!Fill()) {
        done_ = true;
        fd_.Reset();
        return false;
    }
    std::size_t end = converted_;
    if (end_ && filled_ == converted_) {
        done_ = true;  // all of it
        fd_.Reset();
    } else {
        // Whole reads only: up to the last line end, then the whole reads
        // of the line after it (a window always starts a read).
        const void* last = ::memrchr(data, '\n', converted_);
        const std::size_t lineStart =
            last == nullptr ? 0
                            : static_cast<std::size_t>(static_cast<const char*>(last) - data) + 1;
        end = lineStart + (converted_ - lineStart) / kReadLimit * kReadLimit;
    }
    if (end == 0 && done_) {
        return false;  // an empty file, or nothing after the last window
    }
    text.View(std::string_view(data, end), line_, /*lookForNul=*/false);
    if (!done_) {
        line_ += static_cast<std::int32_t>(CountNewlines(data, data + end));
        // The rest goes to the front at the next call, as the start of the
        // next window.
        carry_ = end;
    }
    return true;
}

}  // namespace qm::engine
