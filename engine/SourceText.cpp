#include "engine/SourceText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/TextIndex.h"
#include "platform/fs/File.h"

namespace qm::engine {

bool SourceText::Load(const std::string& path, int* error) {
    StatusOr<std::string> read = platform::ReadTextFile(path, &diskPath_);
    if (error != nullptr) {
        const int code = read.status().Code();
        *error = code == 0 && !read ? EIO : code;
    }
    if (read) {
        content_ = std::move(read).value();
    } else {
        diskPath_.clear();
        content_.clear();
        view_ = {};
        firstLine_ = 1;
        hasNul_ = false;
        index_ = nullptr;
        blockLines_.assign(1, 1);
        return false;
    }
    view_ = content_;
    firstLine_ = 1;
    Loaded();
    return true;
}

void SourceText::Assign(std::string content) {
    content_ = std::move(content);
    view_ = content_;
    firstLine_ = 1;
    diskPath_.clear();
    Loaded();
}

void SourceText::View(std::string_view content, std::int32_t firstLine, bool lookForNul) {
    view_ = content;
    firstLine_ = firstLine;
    if (lookForNul) {
        Loaded();
    } else {
        hasNul_ = false;
        index_ = nullptr;
        blockLines_.assign(1, firstLine_);
    }
}

void SourceText::Loaded() {
    hasNul_ = !view_.empty() && std::memchr(view_.data(), '\0', view_.size()) != nullptr;
    index_ = nullptr;
    blockLines_.assign(1, firstLine_);
}

std::size_t CountNewlines(const char* begin, const char* end) {
    // 16 bytes at a time with the compiler's vector types (one SSE2 or NEON
    // register): a compare gives -1 per '\n', subtracted into unsigned byte
    // counters (255 at most, so they wrap nowhere) that are folded after
    // 255 rounds.
    using Bytes = signed char __attribute__((vector_size(16)));
    using Counts = unsigned char __attribute__((vector_size(16)));
    const Bytes newline = {'\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n',
                           '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n'};
    std::size_t count = 0;
    while (end - begin >= 16) {
        Counts sums{};
        for (int rounds = 0; end - begin >= 16 && rounds < 255; ++rounds) {
            Bytes chunk;
            std::memcpy(&chunk, begin, sizeof chunk);
            sums -= reinterpret_cast<Counts>(chunk == newline);
            begin += 16;
        }
        std::uint64_t lanes[2];
        std::memcpy(lanes, &sums, sizeof lanes);
        for (std::uint64_t lane : lanes) {
            lane = (lane & 0x00FF00FF00FF00FFull) + ((lane >> 8) & 0x00FF00FF00FF00FFull);
            count += static_cast<std::size_t>((lane * 0x0001000100010001ull) >> 48);
        }
    }
    // The rest, eight bytes at a time: a byte equal to '\n' becomes 0x80.
    while (end - begin >= 8) {
        std::uint64_t word;
        std::memcpy(&word, begin, sizeof word);
        const std::uint64_t x = word ^ 0x0A0A0A0A0A0A0A0Aull;
        const std::uint64_t zero =
            ~(((x & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | x) & 0x8080808080808080ull;
        count += static_cast<std::size_t>(((zero >> 7) * 0x0101010101010101ull) >> 56);
        begin += 8;
    }
    for (; begin < end; ++begin) {
        count += *begin == '\n' ? 1 : 0;
    }
    return count;
}

void ReadCursor::CountTo(std::size_t offset) {
    if (index_ != nullptr) {
        line_ = index_->LineAt(offset);
        pos_ = offset;
        return;
    }
    const char* data = text_.data();
    const std::size_t block = offset / kLineBlock;
    if (block < blockLines_.size() && block * kLineBlock > pos_) {
        // Counted before, by an earlier scan of this text.
        pos_ = block * kLineBlock;
        line_ = blockLines_[block];
    }
    while (pos_ < offset) {
        const std::size_t boundary = (pos_ / kLineBlock + 1) * kLineBlock;
        const std::size_t stop = std::min(offset, boundary);
        line_ += static_cast<std::int32_t>(CountNewlines(data + pos_, data + stop));
        pos_ = stop;
        if (pos_ == boundary && blockLines_.size() == boundary / kLineBlock) {
            blockLines_.push_back(line_);
        }
    }
}

Read ReadCursor::At(std::size_t offset) {
    const char* data = text_.data();
    if (index_ != nullptr) {
        // The index knows every line end: nothing to count or search.
        if (lineEnd_ == 0 || offset < lineStart_ || offset >= lineEnd_) {
            line_ = index_->LineAt(offset);
            lineStart_ = index_->LineStart(offset);
            lineEnd_ = index_->LineEnd(offset);
        }
        pos_ = offset;
    } else if (offset >= pos_ && lineEnd_ != 0 && offset < lineEnd_) {
        pos_ = offset;  // still the same line
    } else if (offset > pos_ || lineEnd_ == 0) {
        const std::int32_t before = line_;
        const bool first = lineEnd_ == 0 && pos_ == 0;
        CountTo(offset);
        if (line_ != before || first) {
            const void* last = ::memrchr(data, '\n', offset);
            lineStart_ = last == nullptr
                             ? 0
                             : static_cast<std::size_t>(static_cast<const char*>(last) - data) + 1;
            lineEnd_ = 0;
        }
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
