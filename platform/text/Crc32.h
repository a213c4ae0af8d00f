#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm::platform {

namespace detail {
inline constexpr std::array<std::uint32_t, 256> kCrc32Table = [] {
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
}  // namespace detail

// The CRC-32 that zlib, PNG chunks and .gnu_debuglink sections carry, of
// `size` bytes, continuing from `crc` (0 to begin), so a file can be summed
// read by read. Allocates nothing: safe in a signal handler.
inline std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = detail::kCrc32Table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

}  // namespace qm::platform
