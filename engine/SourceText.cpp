#include "engine/SourceText.h"

#include <algorithm>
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
        starts_.clear();
        return false;
    }
    Index();
    return true;
}

void SourceText::Assign(std::string content) {
    content_ = std::move(content);
    diskPath_.clear();
    Index();
}

void SourceText::Index() {
    starts_.clear();
    const char* data = content_.data();
    const std::size_t size = content_.size();
    hasNul_ = std::memchr(data, '\0', size) != nullptr;
    std::size_t pos = 0;
    while (pos < size) {
        const void* nl = std::memchr(data + pos, '\n', size - pos);
        std::size_t lineEnd =
            nl == nullptr ? size
                          : static_cast<std::size_t>(static_cast<const char*>(nl) - data) + 1;
        while (lineEnd - pos > kReadLimit) {
            starts_.push_back(pos);
            pos += kReadLimit;
        }
        starts_.push_back(pos);
        pos = lineEnd;
    }
}

std::size_t SourceText::SearchEnd(std::size_t read) const {
    std::size_t end = ReadEnd(read);
    if (!hasNul_) {
        return end;
    }
    std::size_t start = ReadStart(read);
    const void* nul = std::memchr(content_.data() + start, '\0', end - start);
    return nul == nullptr
               ? end
               : static_cast<std::size_t>(static_cast<const char*>(nul) - content_.data());
}

std::size_t SourceText::ReadAt(std::size_t offset, std::size_t from) const {
    // Matches come in ascending order and are usually a few reads apart:
    // step forward a little, then fall back to a binary search.
    for (int step = 0; step < 8 && from + 1 < starts_.size(); ++step) {
        if (starts_[from + 1] > offset) {
            return from;
        }
        ++from;
    }
    auto it = std::upper_bound(starts_.begin() + static_cast<std::ptrdiff_t>(from), starts_.end(),
                               offset);
    return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

}  // namespace qm::engine
