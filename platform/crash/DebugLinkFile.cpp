#include "platform/crash/DebugLinkFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace qm::platform {

namespace {

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}();

// Reads whole files in a crash: a buffer of its own rather than the stack
// of a signal handler. One report runs at a time.
char gReadBuffer[64 * 1024];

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
        crc = DebugLinkCrc(crc, gReadBuffer, static_cast<std::size_t>(n));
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

std::uint32_t DebugLinkCrc(std::uint32_t crc, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = kCrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

int OpenDebugLinkFile(const char* module, const char* link, std::uint32_t crc,
                      const char* debugRoot, char* found, std::size_t foundSize) {
    const char* slash = module != nullptr ? std::strrchr(module, '/') : nullptr;
    if (slash == nullptr || link == nullptr || link[0] == '\0' ||
        std::strchr(link, '/') != nullptr || foundSize == 0) {
        return -1;
    }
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
        if (FileHasCrc(fd, crc) && ::lseek(fd, 0, SEEK_SET) == 0) {
            if (!Join(found, foundSize, {{path, std::strlen(path)}})) {
                found[0] = '\0';
            }
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

}  // namespace qm::platform
