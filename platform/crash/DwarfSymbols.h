#pragma once

#include <cstddef>
#include <cstdint>

// Symbol names and source lines from the debug information, through
// elfutils' libdw loaded at run time: a system without it still gets a
// report, with the plain call stack.
namespace qm::platform {

class DwarfSymbols {
public:
    // Loads libdw and finds its functions; false when any is missing. Call
    // outside any signal handler (loading a library is not safe there).
    [[nodiscard]] static bool Load();
    static bool Loaded();
    // Makes Load fail, as on a system without libdw (for tests of the
    // plain report).
    static void Disable();

    // One report's session: Begin, LoadModule for each module, then the
    // lookups, then End. These allocate (libdw cannot work without); the
    // report calls them last, when the rest of it is already on the disk.
    [[nodiscard]] static bool Begin();
    static void End();

    // Reads the module file `path` loaded with `bias`; false with the
    // library's error number when it has no symbols or cannot be read.
    [[nodiscard]] static bool LoadModule(const char* path, std::uintptr_t bias, int& error);
    // The demangled name of the function at `address` (cut to fit) and the
    // distance from its start.
    [[nodiscard]] static bool Symbol(std::uintptr_t address, char* name, std::size_t nameSize,
                                     std::uintptr_t& displacement);
    // The source file and line of `address`; the file text lives until End.
    [[nodiscard]] static bool SourceLine(std::uintptr_t address, const char*& file, int& line);
};

}  // namespace qm::platform
