#pragma once

#include <cstddef>
#include <cstdint>

// The modules the dynamic loader has mapped, read without allocating (the
// crash handler calls these from its signal handler).
namespace qm::platform {

// Remembers the executable's path (the loader gives its entry no name).
// Call once outside any signal handler.
void PrepareModuleNames();

// Where an address lies: the module's file, the number (from 1) of its
// loadable segment that holds the address and the offset in that segment.
// All zero and an empty path when no module holds it.
struct LogicalAddress {
    unsigned section = 0;
    std::uintptr_t offset = 0;
    char path[512] = {};
};
LogicalAddress FindLogicalAddress(std::uintptr_t address);

// Calls `visit` for every loaded module with its file name and its load
// bias (the difference between its run-time and its link-time addresses).
using ModuleVisitor = void (*)(const char* name, std::uintptr_t bias, void* context);
void ForEachModule(ModuleVisitor visit, void* context);

}  // namespace qm::platform
