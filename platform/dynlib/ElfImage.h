#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/status/Status.h"

namespace qm::platform {

// Reads `size` bytes at `offset` of an image into `out`; false when they are
// not all there.
using ReadImageAt = std::function<bool(std::uint64_t offset, std::size_t size, void* out)>;

// The kind of ELF file this process can load.
struct ElfKind {
    unsigned char elfClass = 0;   // ELFCLASS32 or ELFCLASS64
    unsigned char byteOrder = 0;  // ELFDATA2LSB or ELFDATA2MSB
    std::uint16_t machine = 0;    // EM_X86_64, EM_AARCH64, ...
};

// The kind of the running program, read from its own ELF header once.
const ElfKind& ThisProcessElfKind();

// Checks, by reading its headers and its dynamic symbol table only, that an
// image of `fileSize` bytes is a complete ELF shared object of `kind` that
// defines every name of `entryPoints`: every program header, every section
// and the symbol table lie inside the file, so loading it will neither run
// past its end (a bus error) nor run code of a file that is not the one
// asked for. Every count and size is bounded by the file's size.
Status CheckSharedObjectImage(const ReadImageAt& read, std::uint64_t fileSize, const ElfKind& kind,
                              std::span<const std::string_view> entryPoints);

}  // namespace qm::platform
