#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm::engine {

// Lines are read with a buffer of 8192 bytes: one read returns at most this
// many characters, and a longer line is read (and numbered) in pieces.
inline constexpr std::size_t kReadLimit = 8191;

// A file's text, read in text mode, cut into the reads a line-by-line reader
// with an 8192-byte buffer makes. Read i is line i + 1. The scanners search
// the whole text at once and map offsets back to reads.
class SourceText {
public:
    // Reads `path`; false when it cannot be opened or read (text emptied,
    // `error`, when given, set to the errno value).
    bool Load(const std::string& path, int* error = nullptr);
    // Uses `content` as the text (already in text mode).
    void Assign(std::string content);

    const std::string& Content() const { return content_; }
    // The path the last Load opened (its spelling on disk).
    const std::string& DiskPath() const { return diskPath_; }
    std::size_t ReadCount() const { return starts_.size(); }
    std::size_t ReadStart(std::size_t read) const { return starts_[read]; }
    std::size_t ReadEnd(std::size_t read) const {
        return read + 1 < starts_.size() ? starts_[read + 1] : content_.size();
    }
    // Where text searches in a read stop: its end, or its first NUL byte
    // (the reader's buffer holds a C string).
    std::size_t SearchEnd(std::size_t read) const;
    std::string_view Read(std::size_t read) const {
        return std::string_view(content_).substr(ReadStart(read), ReadEnd(read) - ReadStart(read));
    }
    // The read that holds byte `offset`, searching forward from `from`.
    std::size_t ReadAt(std::size_t offset, std::size_t from) const;

private:
    void Index();

    std::string content_;
    std::string diskPath_;
    std::vector<std::size_t> starts_;
    bool hasNul_ = false;
};

}  // namespace qm::engine
