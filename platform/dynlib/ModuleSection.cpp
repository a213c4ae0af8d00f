#include "platform/dynlib/ModuleSection.h"

#include <elf.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/fs/File.h"

namespace qm::platform {

namespace {

// A short read counts as failure and also leaves the stream failed, so later reads fail too.
bool ReadAt(std::ifstream& in, std::uint64_t offset, void* data, std::size_t size) {
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(static_cast<char*>(data), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) == size;
}

}  // namespace

StatusOr<std::string> ReadModuleSection(const std::string& path, std::string_view section) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return OpenFailure(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return OpenFailure(S_ISDIR(st.st_mode) ? EISDIR : ENODEV);
    }
    auto fileSize = static_cast<std::uint64_t>(st.st_size);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Status::Error("cannot be read");
    }
    const Status notElf = Status::Error("not a 64-bit ELF file");
    Elf64_Ehdr header{};
    if (!ReadAt(in, 0, &header, sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
        header.e_shstrndx >= header.e_shnum) {
        return notElf;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::uint64_t tableSize = sections.size() * sizeof(Elf64_Shdr);
    if (header.e_shoff > fileSize || tableSize > fileSize - header.e_shoff ||
        !ReadAt(in, header.e_shoff, sections.data(), tableSize)) {
        return notElf;
    }
    auto readSection = [&](const Elf64_Shdr& s) -> StatusOr<std::string> {
        if (s.sh_type == SHT_NOBITS || s.sh_offset > fileSize ||
            s.sh_size > fileSize - s.sh_offset) {
            return notElf;
        }
        std::string bytes(s.sh_size, '\0');
        if (!ReadAt(in, s.sh_offset, bytes.data(), bytes.size())) {
            return notElf;
        }
        return bytes;
    };
    StatusOr<std::string> names = readSection(sections[header.e_shstrndx]);
    if (!names) {
        return names.status();
    }
    for (const Elf64_Shdr& s : sections) {
        if (s.sh_name >= names->size()) {
            continue;
        }
        const char* name = names->c_str() + s.sh_name;
        if (section == name) {
            StatusOr<std::string> bytes = readSection(s);
            // Embedded texts end with a NUL of their own.
            if (bytes && !bytes->empty() && bytes->back() == '\0') {
                bytes->pop_back();
            }
            return bytes;
        }
    }
    return Status::Error("no section " + std::string(section));
}

}  // namespace qm::platform
