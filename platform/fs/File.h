#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/status/Status.h"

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
// blocking. A failure is OpenFailure of the errno value; callers put the
// path in front with Context. `resolved`, when given, receives the path
// that was opened, and `size` the file's size.
[[nodiscard]] StatusOr<UniqueFd> OpenRegularFile(const std::string& path,
                                                 std::string* resolved = nullptr,
                                                 std::size_t* size = nullptr);

// The failure of an open that gave the errno value `error` (not 0): its
// code is `error` and its reason the system's text, except that ENODEV (a
// device, a pipe or a socket refused above) reads "not a regular file", not
// "No such device". For a code kept from an open made earlier.
[[nodiscard]] Status OpenFailure(int error);

// Reads the whole of a regular file in text mode: a CR LF pair reads as one
// LF, every other byte as it is. Fails as OpenRegularFile does, or with the
// errno of a failed read.
[[nodiscard]] StatusOr<std::string> ReadTextFile(const std::string& path,
                                                 std::string* resolved = nullptr);

// CR LF pairs to LF, in place.
void ConvertCrLf(std::string& text);
// The same in [data, data + size); the new size.
std::size_t ConvertCrLf(char* data, std::size_t size);

// The case-insensitive match of `path` on disk, or empty when none exists.
[[nodiscard]] std::string ResolvePathIgnoringCase(const std::string& path);

// The functions below are called by the crash handler from a signal handler
// (see also MakeDirectories), so they stay async-signal-safe: they report an
// errno value and never build a Status, which allocates.

// Opens `path` for writing at its end, creating it with mode 0600; every
// write goes straight through to the disk (O_DSYNC). Only open(2), so a
// signal handler may call it. Empty on failure, with `error` set.
[[nodiscard]] UniqueFd OpenForAppending(const char* path, int& error);

// Writes all of `data`, going on after interruptions; false with errno set
// on a failure. Safe in a signal handler.
[[nodiscard]] bool WriteAll(int fd, std::string_view data);

// Asks the system to put the file's data on the disk; false with errno set
// on a failure. Safe in a signal handler.
[[nodiscard]] bool SyncData(int fd);

}  // namespace qm::platform
