/*
 * Builds a PNG file in memory: the signature, then the IHDR, IDAT and IEND chunks, each framed by
 * Chunk. The pixels go into a zlib stream of stored blocks. `pixels` must hold at least width *
 * height * 4 bytes, as the rows are copied by that size.
 */
#include "packaging/PngFile.h"

#include "platform/text/Crc32.h"

namespace qm::packaging {

namespace {

void Put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void Chunk(std::string& png, const char* type, const std::string& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so these two are joined first.
    const std::string typed = std::string(type) + data;
    png += typed;
    Put32(png, platform::Crc32(0, typed.data(), typed.size()));
}

}  // namespace

std::string PngBytes(const RgbaImage& image) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32(header, static_cast<std::uint32_t>(image.width));
    Put32(header, static_cast<std::uint32_t>(image.height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    Chunk(png, "IHDR", header);

    std::string raw;  // each row after its filter byte (none)
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(image.pixels.data()) + row * y, row);
    }
    std::string zlib = "\x78\x01";
    // Adler-32 over the rows with their filter bytes; it closes the zlib stream.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (char byte : raw) {
        a = (a + static_cast<std::uint8_t>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    // A block's length field has 16 bits, hence 65535. A 128 by 128 image gives 513 * 128 = 65664
    // bytes: a block of 65535, then a last one of 129. `at == 0` gives empty data its one final
    // block.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + size >= raw.size();
        zlib += static_cast<char>(last ? 1 : 0);
        // The length, low byte first, then its complement: 129 is written as 81 00 7E FF.
        zlib += static_cast<char>(size & 0xFF);
        zlib += static_cast<char>(size >> 8);
        zlib += static_cast<char>(~size & 0xFF);
        zlib += static_cast<char>((~size >> 8) & 0xFF);
        zlib.append(raw, at, size);
        if (last) {
            break;
        }
    }
    Put32(zlib, (b << 16) | a);
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace qm::packaging
