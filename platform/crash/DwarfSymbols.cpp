#include "platform/crash/DwarfSymbols.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/crash/DebugLinkFile.h"

namespace qm::platform {
namespace {

// The entry points used, looked up by name.
struct DwApi {
    decltype(&::dwfl_begin) begin;
    decltype(&::dwfl_end) end;
    decltype(&::dwfl_report_begin) reportBegin;
    decltype(&::dwfl_report_end) reportEnd;
    decltype(&::dwfl_report_elf) reportElf;
    decltype(&::dwfl_linux_proc_find_elf) findElf;
    decltype(&::dwfl_build_id_find_debuginfo) findDebuginfoByBuildId;
    decltype(&::dwfl_addrmodule) addrModule;
    decltype(&::dwfl_module_getsymtab) getSymtab;
    decltype(&::dwfl_module_addrinfo) addrInfo;
    decltype(&::dwfl_module_getsrc) getSrc;
    decltype(&::dwfl_lineinfo) lineInfo;
    decltype(&::dwfl_errno) errorNumber;
};

void* gLibrary = nullptr;
bool gDisabled = false;
DwApi gApi{};
Dwfl_Callbacks gCallbacks{};
// Left null, which makes libdwfl use its default search path for separate debug files.
char* gDebuginfoPath = nullptr;
Dwfl* gSession = nullptr;

template <typename T>
bool Find(T& slot, const char* name) {
    slot = reinterpret_cast<T>(::dlsym(gLibrary, name));
    return slot != nullptr;
}

bool gReporting = false;  // between Begin and the first lookup

// libdw's standard search for a module's separate debug information but
// for its last resort, the debuginfod client: that loads libcurl and the
// TLS libraries, so it had to be started with every process (loading a
// library in a crash is not safe), and it would make a report wait on the
// network. By build id under /usr/lib/debug (also for the dwz file that a
// module's debug information refers to), else by the .gnu_debuglink name.
int FindLocalDebuginfo(Dwfl_Module* module, void** userdata, const char* name, Dwarf_Addr base,
                       const char* file, const char* link, GElf_Word crc, char** found) {
    const int fd =
        gApi.findDebuginfoByBuildId(module, userdata, name, base, file, link, crc, found);
    if (fd >= 0 || crc == 0) {
        return fd;  // no CRC: no .gnu_debuglink (the dwz file has its build id alone)
    }
    static char path[4096];  // one report at a time
    const int linked = OpenDebugLinkFile(file, link, crc, "/usr/lib/debug", path, sizeof path);
    if (linked >= 0 && found != nullptr) {
        std::free(*found);
        *found = ::strdup(path);
    }
    return linked;
}

Dwfl_Module* ModuleAt(std::uintptr_t address) {
    if (gSession == nullptr) {
        return nullptr;
    }
    // libdwfl wants the module list closed before addresses are looked up. Doing it here, once for
    // each session, spares callers a separate step.
    if (gReporting) {
        gApi.reportEnd(gSession, nullptr, nullptr);  // the modules are all in
        gReporting = false;
    }
    return gApi.addrModule(gSession, address);
}

}  // namespace

bool DwarfSymbols::Load() {
    if (gLibrary != nullptr) {
        return true;
    }
    if (gDisabled) {
        return false;
    }
    gLibrary = ::dlopen("libdw.so.1", RTLD_NOW | RTLD_LOCAL);
    if (gLibrary == nullptr) {
        return false;
    }
    bool all =
        Find(gApi.begin, "dwfl_begin") && Find(gApi.end, "dwfl_end") &&
        Find(gApi.reportBegin, "dwfl_report_begin") && Find(gApi.reportEnd, "dwfl_report_end") &&
        Find(gApi.reportElf, "dwfl_report_elf") && Find(gApi.findElf, "dwfl_linux_proc_find_elf") &&
        Find(gApi.findDebuginfoByBuildId, "dwfl_build_id_find_debuginfo") &&
        Find(gApi.addrModule, "dwfl_addrmodule") && Find(gApi.getSymtab, "dwfl_module_getsymtab") &&
        Find(gApi.addrInfo, "dwfl_module_addrinfo") && Find(gApi.getSrc, "dwfl_module_getsrc") &&
        Find(gApi.lineInfo, "dwfl_lineinfo") && Find(gApi.errorNumber, "dwfl_errno");
    if (!all) {
        ::dlclose(gLibrary);
        gLibrary = nullptr;
        return false;
    }
    gCallbacks.find_elf = gApi.findElf;
    gCallbacks.find_debuginfo = FindLocalDebuginfo;
    gCallbacks.debuginfo_path = &gDebuginfoPath;
    return true;
}

bool DwarfSymbols::Loaded() {
    return gLibrary != nullptr;
}

void DwarfSymbols::Disable() {
    // Checked only while no library is loaded: it does not undo a Load that has already succeeded.
    gDisabled = true;
}

bool DwarfSymbols::Begin() {
    // With a session already open this returns true and keeps that session and its modules;
    // without a library it returns false.
    if (gLibrary == nullptr || gSession != nullptr) {
        return gSession != nullptr;
    }
    gSession = gApi.begin(&gCallbacks);
    if (gSession == nullptr) {
        return false;
    }
    gApi.reportBegin(gSession);
    gReporting = true;
    return true;
}

void DwarfSymbols::End() {
    gReporting = false;
    if (gSession != nullptr) {
        gApi.end(gSession);
        gSession = nullptr;
    }
}

bool DwarfSymbols::LoadModule(const char* path, std::uintptr_t bias, int& error) {
    if (gSession == nullptr || !gReporting || path == nullptr || path[0] != '/') {
        error = -1;  // nothing to read (the kernel's vDSO has no file)
        return false;
    }
    // The path serves as both module name and file name; the descriptor -1 lets libdwfl open the
    // file itself.
    Dwfl_Module* module = gApi.reportElf(gSession, path, path, -1, bias, false);
    // Asking for the symbol table now makes a module without usable symbols fail here, where the
    // error number can still be reported, rather than at a lookup.
    if (module == nullptr || gApi.getSymtab(module) < 0) {
        error = gApi.errorNumber();
        return false;
    }
    return true;
}

bool DwarfSymbols::Symbol(std::uintptr_t address, char* name, std::size_t nameSize,
                          std::uintptr_t& displacement) {
    Dwfl_Module* module = ModuleAt(address);
    // A size of zero is refused because the cut below computes nameSize - 1, which would wrap.
    if (module == nullptr || nameSize == 0) {
        return false;
    }
    GElf_Off offset = 0;
    GElf_Sym symbol{};
    const char* raw = gApi.addrInfo(module, address, &offset, &symbol, nullptr, nullptr, nullptr);
    if (raw == nullptr) {
        return false;
    }
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence the free. A plain C name such as main
    // does not demangle, and the raw name is shown instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(raw, nullptr, nullptr, &status), &std::free);
    const char* shown = status == 0 && demangled ? demangled.get() : raw;
    std::size_t length = std::strlen(shown);
    // Leaves room for the terminator: with nameSize 8, "HandleMessage" is cut to "HandleM".
    if (length >= nameSize) {
        length = nameSize - 1;
    }
    std::memcpy(name, shown, length);
    name[length] = '\0';
    displacement = static_cast<std::uintptr_t>(offset);
    return true;
}

bool DwarfSymbols::SourceLine(std::uintptr_t address, const char*& file, int& line) {
    Dwfl_Module* module = ModuleAt(address);
    Dwfl_Line* source = module == nullptr ? nullptr : gApi.getSrc(module, address);
    if (source == nullptr) {
        return false;
    }
    // Receives the address at which the line entry starts; callers are not given it.
    Dwarf_Addr where = 0;
    int number = 0;
    const char* name = gApi.lineInfo(source, &where, &number, nullptr, nullptr, nullptr);
    if (name == nullptr) {
        return false;
    }
    // The results are set only on success. The text belongs to the session and is not copied.
    file = name;
    line = number;
    return true;
}

}  // namespace qm::platform
