/*
 * Finds a module's separate debug file by trying three folders in order and comparing each
 * candidate's checksum with the expected one. Paths are built in a stack buffer and contents pass
 * through one static buffer, so nothing is allocated, but two searches must not overlap. On
 * success the caller owns the returned descriptor.
 */
#include "platform/crash/DebugLinkFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "platform/text/Crc32.h"

namespace qm::platform {

namespace {

// Reads whole files in a crash: a buffer of its own rather than the stack
// of a signal handler. One report runs at a time.
char gReadBuffer[64 * 1024];

// Reads from the current offset to the end, feeding each chunk's CRC into the next, and leaves the
// descriptor at the end of the file.
bool FileHasCrc(int fd, std::uint32_t expected) {
    std::uint32_t crc = 0;
    for (;;) {
        const ssize_t n = ::read(fd, gReadBuffer, sizeof gReadBuffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return crc == expected;
        }
        crc = Crc32(crc, gReadBuffer, static_cast<std::size_t>(n));
    }
}

struct Part {
    const char* text;
    std::size_t size;
};

// `parts` joined into `out`; false when they do not fit.
bool Join(char* out, std::size_t size, std::initializer_list<Part> parts) {
    std::size_t used = 0;
    for (const Part& part : parts) {
        // Using >= keeps a byte for the terminator: seven characters fit a size of 8, eight do
        // not. On failure out may hold unterminated parts.
        if (used + part.size >= size) {
            return false;
        }
        std::memcpy(out + used, part.text, part.size);
        used += part.size;
    }
    out[used] = '\0';
    return true;
}

}  // namespace

int OpenDebugLinkFile(const char* module, const char* link, std::uint32_t crc,
                      const char* debugRoot, char* found, std::size_t foundSize) {
    const char* slash = module != nullptr ? std::strrchr(module, '/') : nullptr;
    // A link with a slash is refused, so the name cannot lead to another folder.
    if (slash == nullptr || link == nullptr || link[0] == '\0' ||
        std::strchr(link, '/') != nullptr || foundSize == 0) {
        return -1;
    }
    // For /opt/app/libx.so the folder is /opt/app/, and its leading slash also joins it to
    // debugRoot.
    const Part folder{module, static_cast<std::size_t>(slash - module) + 1};  // with its slash
    const Part name{link, std::strlen(link)};
    const Part root{debugRoot != nullptr ? debugRoot : "",
                    debugRoot != nullptr ? std::strlen(debugRoot) : 0};
    for (int place = 0; place < 3; ++place) {
        char path[4096];
        const bool fits = place == 0 ? Join(path, sizeof path, {folder, name})
                          : place == 1
                              ? Join(path, sizeof path, {folder, {".debug/", 7}, name})
                              : root.size > 0 && Join(path, sizeof path, {root, folder, name});
        if (!fits) {
            continue;
        }
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // The checksum pass consumed the file, so it is rewound for the caller.
        if (FileHasCrc(fd, crc) && ::lseek(fd, 0, SEEK_SET) == 0) {
            if (!Join(found, foundSize, {{path, std::strlen(path)}})) {
                // A path too long for found becomes an empty string; the descriptor is still
                // returned.
                found[0] = '\0';
            }
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

}  // namespace qm::platform
