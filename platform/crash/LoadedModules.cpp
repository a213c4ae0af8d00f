/*
 * Answers questions about mapped modules by handing dl_iterate_phdr a callback and a state struct
 * on the caller's stack, which carries the request in and, for a lookup, the answer out. The
 * lookup stops at the first match, while the visit runs through to the end. Both name a module
 * from the loader's entry or, failing that, from the path stored by PrepareModuleNames, so that
 * call has to come first.
 */
#include "platform/crash/LoadedModules.h"

#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace qm::platform {
namespace {

char gExecutablePath[512] = {};

const char* ModuleName(const dl_phdr_info* info) {
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        return info->dlpi_name;
    }
    return gExecutablePath;
}

struct LookupState {
    std::uintptr_t address;
    LogicalAddress* result;
    bool found;
};

int LookupModule(dl_phdr_info* info, std::size_t, void* data) {
    auto* state = static_cast<LookupState*>(data);
    // An address below the load bias would make the subtraction wrap round.
    if (state->address < info->dlpi_addr) {
        return 0;
    }
    std::uintptr_t rva = state->address - info->dlpi_addr;
    unsigned number = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) {
            continue;
        }
        // Only loadable segments count. With segments at 0x0 (size 0x800) and 0x1000 (size 0x500),
        // an address at bias + 0x1234 gives section 2, offset 0x234.
        ++number;
        // The size in memory exceeds the size in the file where zero-initialised data follows.
        std::uintptr_t size = std::max(segment.p_filesz, segment.p_memsz);
        if (rva >= segment.p_vaddr && rva <= segment.p_vaddr + size) {
            state->result->section = number;
            state->result->offset = rva - segment.p_vaddr;
            const char* name = ModuleName(info);
            std::size_t length = std::min(std::strlen(name), sizeof state->result->path - 1);
            std::memcpy(state->result->path, name, length);
            state->result->path[length] = '\0';
            state->found = true;
            // A nonzero return ends the iteration.
            return 1;
        }
    }
    return 0;
}

struct VisitState {
    ModuleVisitor visit;
    void* context;
};

int VisitModule(dl_phdr_info* info, std::size_t, void* data) {
    auto* state = static_cast<VisitState*>(data);
    state->visit(ModuleName(info), info->dlpi_addr, state->context);
    return 0;
}

}  // namespace

void PrepareModuleNames() {
    ssize_t length = ::readlink("/proc/self/exe", gExecutablePath, sizeof gExecutablePath - 1);
    // readlink writes no terminator, and its -1 on failure leaves an empty path.
    gExecutablePath[length > 0 ? length : 0] = '\0';
}

LogicalAddress FindLogicalAddress(std::uintptr_t address) {
    LogicalAddress result;
    LookupState state{address, &result, false};
    ::dl_iterate_phdr(LookupModule, &state);
    return result;
}

void ForEachModule(ModuleVisitor visit, void* context) {
    VisitState state{visit, context};
    ::dl_iterate_phdr(VisitModule, &state);
}

}  // namespace qm::platform
