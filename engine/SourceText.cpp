#include "engine/SourceText.h"

#include <cerrno>
#include <cstring>

#include "platform/fs/File.h"

namespace qm::engine {

bool SourceText::Load(const std::string& path, int* error) {
    int code = 0;
    const bool read = platform::ReadTextFile(path, content_, code, &diskPath_);
    if (error != nullptr) {
        *error = code == 0 && !read ? EIO : code;
    }
    if (!read) {
        diskPath_.clear();
        content_.clear();
        hasNul_ = false;
        return false;
    }
    hasNul_ = std::memchr(content_.data(), '\0', content_.size()) != nullptr;
    return true;
}

void SourceText::Assign(std::string content) {
    content_ = std::move(content);
    diskPath_.clear();
    hasNul_ = std::memchr(content_.data(), '\0', content_.size()) != nullptr;
}

std::size_t CountNewlines(const char* begin, const char* end) {
    // 32 bytes at a time with the compiler's vector types (SSE2 or NEON),
    // byte counters folded before they can overflow.
    using Bytes = unsigned char __attribute__((vector_size(32)));
    std::size_t count = 0;
    while (end - begin >= 32) {
        Bytes sums{};
        int rounds = 0;
        while (end - begin >= 32 && rounds < 255) {
            Bytes chunk;
            std::memcpy(&chunk, begin, sizeof chunk);
            sums -= reinterpret_cast<Bytes>(chunk == '\n');
            begin += 32;
            ++rounds;
        }
        for (int i = 0; i < 32; ++i) {
            count += sums[i];
        }
    }
    for (; begin < end; ++begin) {
        count += *begin == '\n' ? 1 : 0;
    }
    return count;
}

Read ReadCursor::At(std::size_t offset) {
    const char* data = text_.data();
    if (offset >= pos_ && lineEnd_ != 0 && offset < lineEnd_) {
        pos_ = offset;  // still the same line
    } else if (offset > pos_) {
        const std::size_t lines = CountNewlines(data + pos_, data + offset);
        if (lines > 0) {
            line_ += static_cast<std::int32_t>(lines);
            const void* last = ::memrchr(data + pos_, '\n', offset - pos_);
            lineStart_ = static_cast<std::size_t>(static_cast<const char*>(last) - data) + 1;
            lineEnd_ = 0;
        }
        pos_ = offset;
    }
    if (lineEnd_ == 0) {
        const void* nl = std::memchr(data + offset, '\n', text_.size() - offset);
        lineEnd_ = nl == nullptr
                       ? text_.size()
                       : static_cast<std::size_t>(static_cast<const char*>(nl) - data) + 1;
    }
    Read read{};
    read.line = line_;
    read.start = lineStart_ + (offset - lineStart_) / kReadLimit * kReadLimit;
    read.end = std::min(read.start + kReadLimit, lineEnd_);
    read.searchEnd = read.end;
    if (hasNul_) {
        const void* nul = std::memchr(data + read.start, '\0', read.end - read.start);
        if (nul != nullptr) {
            read.searchEnd = static_cast<std::size_t>(static_cast<const char*>(nul) - data);
        }
    }
    return read;
}

}  // namespace qm::engine
