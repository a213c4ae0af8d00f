#pragma once

#include <cstddef>
#include <string>

namespace qm::platform {

// An owned file descriptor, closed when the object goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1);

private:
    int fd_ = -1;
};

// Opens a regular file for reading. Project files written on Windows name
// files in any case, and the engine keys paths in lower case, so when the
// exact path does not exist every component is matched ignoring ASCII case.
// Directories, devices and pipes are refused (EISDIR, ENODEV) without
// blocking. On failure the result is empty and `error` holds an errno value.
// `resolved`, when given, receives the path that was opened.
UniqueFd OpenRegularFile(const std::string& path, int& error, std::string* resolved = nullptr);
// The same, also giving the file's size.
UniqueFd OpenRegularFile(const std::string& path, int& error, std::string* resolved,
                         std::size_t* size);

// Reads the whole of a regular file in text mode: a CR LF pair reads as one
// LF, every other byte as it is. `out` is replaced; false with `error` set
// when the file cannot be opened or read.
bool ReadTextFile(const std::string& path, std::string& out, int& error,
                  std::string* resolved = nullptr);

// CR LF pairs to LF, in place.
void ConvertCrLf(std::string& text);

// The case-insensitive match of `path` on disk, or empty when none exists.
std::string ResolvePathIgnoringCase(const std::string& path);

}  // namespace qm::platform
