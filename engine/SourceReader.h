#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/fs/File.h"

namespace qm::engine {

class SourceText;

// Reads a source file in text mode a window at a time into a buffer it
// keeps from file to file: memory follows the window, never the file, and a
// thread that scans thousands of files allocates once. Each window holds
// whole reads (SourceText's pieces of at most kReadLimit characters of a
// line), so a scan of one window never needs the next.
class SourceReader {
public:
    // The bytes one window is read with; a window ends at the last line end
    // in them (or the last whole read of a longer line).
    static constexpr std::size_t kWindowBytes = std::size_t{1} << 16;

    SourceReader();
    ~SourceReader();
    SourceReader(const SourceReader&) = delete;
    SourceReader& operator=(const SourceReader&) = delete;

    // Opens `path` as platform::OpenRegularFile does (ignoring case where
    // the exact path does not exist); false with Error() set when it
    // cannot.
    bool Open(const std::string& path);
    // The next window of the open file into `text`, which refers to the
    // reader's buffer until the next call; whether it holds a NUL is left
    // to the TextIndex a scan builds on every window. False at the end of the file
    // and when a read fails (Error() then holds the errno value).
    bool Next(SourceText& text);
    int Error() const { return error_; }
    // Whether the window Next gave last is the file's last one.
    bool AtEnd() const { return done_; }
    // The line the next window starts in.
    std::int32_t NextLine() const { return line_; }
    // The path Open opened (its spelling on disk).
    const std::string& DiskPath() const { return diskPath_; }

private:
    bool Fill();

    platform::UniqueFd fd_;
    std::string diskPath_;
    std::unique_ptr<char[]> buffer_;
    std::size_t converted_ = 0;  // [0, converted_) is text in text mode
    std::size_t filled_ = 0;     // [converted_, filled_) is read, not yet converted
    std::size_t carry_ = 0;      // where the next window starts
    std::size_t read_ = 0;       // bytes read from the file so far
    std::size_t size_ = 0;       // the file's size when it was opened
    std::int32_t line_ = 1;      // of the read the next window starts with
    bool end_ = false;           // read() has returned 0
    bool done_ = false;          // the last window has been given
    int error_ = 0;
};

}  // namespace qm::engine
