/*
 * Holds a text, either its own or a view of the caller's, and maps byte offsets in it to line
 * numbers and reads. Load, Assign and View each reset the line counts and drop the index, so a
 * cursor must be made after the text is set. ReadCursor then moves forward through the text,
 * taking lines from the index if there is one and otherwise counting them, and stores its counts
 * in the text for later cursors.
 */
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
        // A failure that carries no code is reported as EIO, so that 0 never stands for a failed
        // load.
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
    // Taken after the move: a short string keeps its bytes inside the object, so a view of
    // `content` would not follow them.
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
        // Only a placeholder until an index is built; a cursor made before that would not stop its
        // searches at a NUL.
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
    return TextIndex::CountLineEnds(begin, end, TextIndex::Width::Widest);
}

void ReadCursor::CountTo(std::size_t offset) {
    if (index_ != nullptr) {
        line_ = index_->LineAt(offset);
        pos_ = offset;
        return;
    }
    const char* data = text_.data();
    const std::size_t block = offset / kLineBlock;
    // Jumps ahead only when that passes pos_: for offset 1300 the block is 2, and a stored count
    // lets the cursor start at 1024.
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
        // Entry n is the line at byte n * kLineBlock, so a count is added only when it is the next
        // one due.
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
        // The line start is searched for only when the line changed or on the first call;
        // otherwise the known one still holds.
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
    // Reads are counted from the line start: with the line at 100, offset 8300 lies in the second
    // read, which starts at 8291 and ends at 16482 or the line's end, whichever is first.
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
