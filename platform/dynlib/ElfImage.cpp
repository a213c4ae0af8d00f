/*
 * Decides from a file's bytes alone whether it is a complete shared object for a given machine
 * that defines the wanted symbols, without mapping or running it. CheckSharedObjectImage looks at
 * the identification bytes first, since they tell whether the 32-bit or 64-bit structures apply,
 * and then CheckImage takes the header, segments, sections and dynamic symbols in that order. Data
 * comes through the caller's `read` function, and each range is compared with the file size before
 * it is used. The first failed check ends the work with a Status that gives the reason.
 */
#include "platform/dynlib/ElfImage.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fs/File.h"

namespace qm::platform {

namespace {

// Above these a header is taken as damaged rather than read.
constexpr std::uint64_t kMaxHeaders = 65535;
// The counts and sizes come from the file itself, so these limits (4,194,304 symbols and 64 MiB of
// names) bound what CheckEntryPoints allocates before it has read either table.
constexpr std::uint64_t kMaxSymbols = 1u << 22;
constexpr std::uint64_t kMaxStringTable = 64u << 20;

// offset + size lies inside a file of `fileSize` bytes, without overflow.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
    // Subtracting avoids the wrap that offset + size could have. In a file of 1000 bytes, offset
    // 900 with size 200 fails because 200 exceeds the 100 left. An empty range at the very end
    // passes.
    return offset <= fileSize && size <= fileSize - offset;
}

// Also used when `read` fails within the file's stated size, so a read error is reported as a
// short file.
Status Truncated(const std::string& what) {
    return Status::Error("not a complete shared object: the file ends before its " + what);
}

// Elf32 and Elf64 give the templates below one set of names for structures whose field widths, and
// in part field order, differ between the classes.
struct Elf32 {
    using Ehdr = Elf32_Ehdr;
    using Phdr = Elf32_Phdr;
    using Shdr = Elf32_Shdr;
    using Sym = Elf32_Sym;
    static unsigned char SymbolType(unsigned char info) { return ELF32_ST_TYPE(info); }
};

struct Elf64 {
    using Ehdr = Elf64_Ehdr;
    using Phdr = Elf64_Phdr;
    using Shdr = Elf64_Shdr;
    using Sym = Elf64_Sym;
    static unsigned char SymbolType(unsigned char info) { return ELF64_ST_TYPE(info); }
};

template <typename Elf>
Status CheckProgramHeaders(const ReadImageAt& read, std::uint64_t fileSize,
                           const typename Elf::Ehdr& header) {
    using Phdr = typename Elf::Phdr;
    // The entry size must match our structure exactly, because the loop below steps through the
    // table by sizeof(Phdr).
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(Phdr)) {
        return Status::Error("not a loadable shared object: it has no program headers");
    }
    const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(Phdr);
    if (!Inside(header.e_phoff, tableSize, fileSize)) {
        return Truncated("program headers");
    }
    bool dynamic = false;
    for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
        Phdr segment{};
        if (!read(header.e_phoff + i * sizeof(Phdr), sizeof segment, &segment)) {
            return Truncated("program headers");
        }
        // Compares the size in the file, not the size in memory: zero-initialised data makes the
        // latter larger without any bytes behind it.
        if (!Inside(segment.p_offset, segment.p_filesz, fileSize)) {
            return Truncated("segment " + std::to_string(i));
        }
        // Keeps going after the dynamic segment is found, so that the segments behind it are
        // checked for truncation too.
        dynamic = dynamic || segment.p_type == PT_DYNAMIC;
    }
    if (!dynamic) {
        return Status::Error("not a shared object: it has no dynamic section");
    }
    return {};
}

template <typename Elf>
Status CheckSections(const ReadImageAt& read, std::uint64_t fileSize,
                     const typename Elf::Ehdr& header, std::vector<typename Elf::Shdr>& sections) {
    using Shdr = typename Elf::Shdr;
    // The dynamic symbols are found through the sections, so a file stripped of its section table
    // is refused here even if its segments are whole.
    if (header.e_shnum == 0 || header.e_shnum > kMaxHeaders || header.e_shentsize != sizeof(Shdr)) {
        return Status::Error("not a shared object of the expected form: it has no section table");
    }
    const std::uint64_t tableSize = std::uint64_t{header.e_shnum} * sizeof(Shdr);
    if (!Inside(header.e_shoff, tableSize, fileSize)) {
        return Truncated("section table");
    }
    sections.resize(header.e_shnum);
    if (!read(header.e_shoff, tableSize, sections.data())) {
        return Truncated("section table");
    }
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const Shdr& section = sections[i];
        // SHT_NOBITS sections such as .bss take no room in the file, and SHT_NULL entries describe
        // no data, so their offsets and sizes are not held against the file size.
        if (section.sh_type != SHT_NOBITS && section.sh_type != SHT_NULL &&
            !Inside(section.sh_offset, section.sh_size, fileSize)) {
            return Truncated("section " + std::to_string(i));
        }
    }
    return {};
}

template <typename Elf>
Status CheckEntryPoints(const ReadImageAt& read, const std::vector<typename Elf::Shdr>& sections,
                        std::span<const std::string_view> entryPoints) {
    using Sym = typename Elf::Sym;
    auto dynsym = std::find_if(sections.begin(), sections.end(),
                               [](const auto& s) { return s.sh_type == SHT_DYNSYM; });
    // The order matters: sh_link is known to be a valid index before it is used to look at the
    // string table's type. CheckSections has already placed both tables inside the file.
    if (dynsym == sections.end() || dynsym->sh_entsize != sizeof(Sym) ||
        dynsym->sh_link >= sections.size() || sections[dynsym->sh_link].sh_type != SHT_STRTAB) {
        return Status::Error("not a shared object of the expected form: no dynamic symbol table");
    }
    const auto& strtab = sections[dynsym->sh_link];
    // Dividing drops a partial entry at the end of the table.
    const std::uint64_t count = dynsym->sh_size / sizeof(Sym);
    if (count > kMaxSymbols || strtab.sh_size > kMaxStringTable) {
        return Status::Error(
            "not a shared object of the expected form: its symbol table is too large");
    }
    // The extra zero byte ends the last name even when the file's string table does not, so
    // building a string_view from any offset below sh_size stays within the buffer.
    std::vector<char> names(static_cast<std::size_t>(strtab.sh_size) + 1, '\0');
    std::vector<Sym> symbols(static_cast<std::size_t>(count));
    if (!read(strtab.sh_offset, static_cast<std::size_t>(strtab.sh_size), names.data()) ||
        !read(dynsym->sh_offset, symbols.size() * sizeof(Sym), symbols.data())) {
        return Truncated("dynamic symbol table");
    }
    std::vector<bool> found(entryPoints.size(), false);
    for (const Sym& symbol : symbols) {
        const unsigned char type = Elf::SymbolType(symbol.st_info);
        // An undefined symbol is one the module imports, so merely calling a function of the
        // wanted name does not count as providing it. Functions, data objects and indirect
        // functions count; other types do not.
        if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= strtab.sh_size ||
            (type != STT_FUNC && type != STT_OBJECT && type != STT_GNU_IFUNC)) {
            continue;
        }
        const std::string_view name(&names[symbol.st_name]);  // the table ends with '\0'
        for (std::size_t i = 0; i < entryPoints.size(); ++i) {
            // A match is kept once made, so a name that appears several times, or twice in
            // `entryPoints`, does no harm.
            found[i] = found[i] || name == entryPoints[i];
        }
    }
    // Reports the first missing name in the caller's order. With no names asked for, the loop does
    // nothing, but the symbol table must still have passed the checks above.
    for (std::size_t i = 0; i < entryPoints.size(); ++i) {
        if (!found[i]) {
            return Status::Error("not the module expected: it has no " +
                                 std::string(entryPoints[i]));
        }
    }
    return {};
}

template <typename Elf>
Status CheckImage(const ReadImageAt& read, std::uint64_t fileSize, const ElfKind& kind,
                  std::span<const std::string_view> entryPoints) {
    typename Elf::Ehdr header{};
    if (!Inside(0, sizeof header, fileSize) || !read(0, sizeof header, &header)) {
        return Truncated("ELF header");
    }
    // Relocatable objects (ET_REL), fixed-address programs (ET_EXEC) and core files stop here.
    if (header.e_type != ET_DYN) {
        return Status::Error("not a shared object (ELF type " + std::to_string(header.e_type) +
                             ")");
    }
    if (header.e_machine != kind.machine) {
        return Status::Error("built for another machine (ELF machine " +
                             std::to_string(header.e_machine) + ", this one " +
                             std::to_string(kind.machine) + ")");
    }
    // Segments come before sections, and CheckEntryPoints comes last because it relies on the
    // ranges CheckSections has verified.
    QM_RETURN_IF_ERROR(CheckProgramHeaders<Elf>(read, fileSize, header));
    std::vector<typename Elf::Shdr> sections;
    QM_RETURN_IF_ERROR(CheckSections<Elf>(read, fileSize, header, sections));
    return CheckEntryPoints<Elf>(read, sections, entryPoints);
}

// Learns the machine from the running program's own file. If that cannot be opened or read in
// full, the returned kind keeps its default values.
ElfKind ReadOwnKind() {
    ElfKind kind;
    StatusOr<UniqueFd> fd = OpenRegularFile("/proc/self/exe");
    unsigned char ident[EI_NIDENT + 4] = {};
    if (fd && ::pread(fd->Get(), ident, sizeof ident, 0) == static_cast<ssize_t>(sizeof ident)) {
        kind.elfClass = ident[EI_CLASS];
        kind.byteOrder = ident[EI_DATA];
        // e_machine follows e_type right after the identification bytes.
        const int low = kind.byteOrder == ELFDATA2MSB ? 1 : 0;
        // Puts the 16-bit value together from single bytes, in the order the file declares.
        // Little-endian bytes 3E 00 at offsets 18 and 19 give 62 (x86-64); in a big-endian file
        // `low` is 1 and the two offsets swap roles.
        kind.machine = static_cast<std::uint16_t>(ident[EI_NIDENT + 2 + low] |
                                                  (ident[EI_NIDENT + 3 - low] << 8));
    }
    return kind;
}

}  // namespace

const ElfKind& ThisProcessElfKind() {
    // Read on the first call and kept for the life of the process; the language makes this
    // initialisation safe when several threads arrive at once.
    static const ElfKind kind = ReadOwnKind();
    return kind;
}

Status CheckSharedObjectImage(const ReadImageAt& read, std::uint64_t fileSize, const ElfKind& kind,
                              std::span<const std::string_view> entryPoints) {
    unsigned char ident[EI_NIDENT] = {};
    // The size test comes first, so a file shorter than the 16 identification bytes is refused
    // without a read.
    if (!Inside(0, sizeof ident, fileSize) || !read(0, sizeof ident, ident) ||
        std::string_view(reinterpret_cast<const char*>(ident), SELFMAG) != ELFMAG) {
        return Status::Error("not a shared object (no ELF header)");
    }
    if (ident[EI_CLASS] != kind.elfClass || ident[EI_DATA] != kind.byteOrder ||
        ident[EI_VERSION] != EV_CURRENT) {
        return Status::Error("built for another machine (ELF class " +
                             std::to_string(ident[EI_CLASS]) + ", byte order " +
                             std::to_string(ident[EI_DATA]) + ")");
    }
    // The structures are read as they lie in memory: only this machine's
    // byte order gets this far.
    if (kind.elfClass == ELFCLASS64) {
        return CheckImage<Elf64>(read, fileSize, kind, entryPoints);
    }
    // The class already equals `kind.elfClass`, so whatever is not ELFCLASS64 is read with the
    // 32-bit structures.
    return CheckImage<Elf32>(read, fileSize, kind, entryPoints);
}

}  // namespace qm::platform
