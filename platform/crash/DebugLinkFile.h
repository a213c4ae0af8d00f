#pragma once

#include <cstddef>
#include <cstdint>

// A module's separate debug information named by its .gnu_debuglink section,
// looked for where gdb and libdw look, without allocating: the crash
// report's symbol reader uses it in place of libdw's standard search, whose
// last resort (the debuginfod client) would load libcurl and the TLS
// libraries into every process, or into the crashed one.
namespace qm::platform {

// Opens the file called `link` beside the module file `module` (absolute),
// in the .debug folder beside it, or in the same folder below `debugRoot`
// (normally /usr/lib/debug), the first whose CRC-32 (platform::Crc32) is `crc`; writes its
// path to `found` (cut to `foundSize`). -1 when none is.
int OpenDebugLinkFile(const char* module, const char* link, std::uint32_t crc,
                      const char* debugRoot, char* found, std::size_t foundSize);

}  // namespace qm::platform
