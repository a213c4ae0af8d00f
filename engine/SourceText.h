#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::engine {

class TextIndex;

// Lines are read with a buffer of 8192 bytes: one read returns at most this
// many characters, and a longer line is read (and matched) in pieces, all
// numbered with the line they belong to.
inline constexpr std::size_t kReadLimit = 8191;

// A text in text mode: a whole file, or one window of a file that is read
// a window at a time (SourceReader). The scanners search all of it at once
// and map the offsets of their hits to reads with a ReadCursor.
class SourceText {
public:
    // Reads `path` whole; false when it cannot be opened or read (text
    // emptied, `error`, when given, set to the errno value).
    bool Load(const std::string& path, int* error = nullptr);
    // Uses `content` as the text (already in text mode).
    void Assign(std::string content);
    // Uses `content`, which stays the caller's, as a window of a larger
    // text: its first byte begins a read of line `firstLine` (the start of
    // that line, or the start of one of its later reads). Without
    // `lookForNul`, HasNul is left to a TextIndex built on it next.
    void View(std::string_view content, std::int32_t firstLine, bool lookForNul = true);

    std::string_view Content() const { return view_; }
    std::int32_t FirstLine() const { return firstLine_; }
    // The path the last Load opened (its spelling on disk).
    const std::string& DiskPath() const { return diskPath_; }
    bool HasNul() const { return hasNul_; }
    // The index built on this text last; null when the text changed since.
    const TextIndex* Index() const { return index_; }

private:
    friend class ReadCursor;
    friend class TextIndex;
    void Loaded();

    std::string content_;  // the text when it is the object's own
    std::string_view view_;
    std::string diskPath_;
    std::int32_t firstLine_ = 1;
    bool hasNul_ = false;
    // The line at the start of every block of kLineBlock bytes, as far as a
    // cursor has counted: the scans of one file share one count of lines.
    mutable std::vector<std::int32_t> blockLines_;
    // The index built on this text last, which knows every line; null when
    // the text changed since.
    const TextIndex* index_ = nullptr;
};

// One read: [start, end) of the text, the line it belongs to (1-based), and
// where text searches in it stop: its end, or its first NUL byte (the
// reader's buffer holds a C string).
struct Read {
    std::size_t start;
    std::size_t end;
    std::size_t searchEnd;
    std::int32_t line;
};

inline constexpr std::size_t kLineBlock = 512;

// Finds the read that holds an offset, for offsets that never decrease:
// lines are counted on the way, and a cursor skips what an earlier cursor
// on the same text counted already.
class ReadCursor {
public:
    explicit ReadCursor(const SourceText& text)
        : text_(text.Content()),
          hasNul_(text.HasNul()),
          blockLines_(text.blockLines_),
          index_(text.index_),
          line_(text.FirstLine()) {}

    // The read holding byte `offset` (< the text's size, >= every earlier
    // offset asked for).
    Read At(std::size_t offset);

private:
    void CountTo(std::size_t offset);

    std::string_view text_;
    bool hasNul_;
    std::vector<std::int32_t>& blockLines_;
    const TextIndex* index_;
    std::size_t pos_ = 0;        // lines are counted up to here
    std::size_t lineStart_ = 0;  // of the line holding pos_
    std::size_t lineEnd_ = 0;    // of that line once known (0: not yet)
    std::int32_t line_;
};

// The number of '\n' bytes in [begin, end).
std::size_t CountNewlines(const char* begin, const char* end);

}  // namespace qm::engine
