/*
 * Offers Win32-shaped calls for loading modules and looking them up on top of dlopen, dlsym and
 * the dynamic loader's module list. LoadModule does the loading and returns its failure as a
 * Status, while LoadLibrary wraps it and copies the reason into a per-thread buffer that
 * DynLibLastError reads. The loader gives the main program no usable path, so several lookups
 * replace it with the target of /proc/self/exe.
 */
#include "platform/dynlib/DynLib.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/dynlib/TrustedModule.h"
#include "platform/fs/Path.h"

namespace qm::platform {

namespace {

// A plain buffer: a thread-local object with a destructor would keep a
// module that links this code from ever being unloaded.
thread_local char tlsLastError[512];

// Cuts the text to 511 bytes so that the terminating zero always fits.
void NoteError(const std::string& text) {
    std::size_t n = std::min(text.size(), sizeof tlsLastError - 1);
    std::memcpy(tlsLastError, text.data(), n);
    tlsLastError[n] = '\0';
}

// dlerror() clears its message as it returns it, so it is called once and the result kept;
// `fallback` serves when nothing was pending.
void NoteDlError(const std::string& fallback) {
    const char* text = dlerror();
    NoteError(text != nullptr ? text : fallback);
}

std::string BaseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// readlink() writes no terminating zero, so the string is built from the returned length. Empty
// when the link cannot be read.
std::string OwnProgram() {
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

struct Search {
    std::string name;
    std::string found;
    bool program = false;
};

// Called by dl_iterate_phdr for each module; returning 1 ends the iteration, so the first match
// wins. An empty name stands for the main program.
int VisitModule(dl_phdr_info* info, std::size_t, void* data) {
    auto* search = static_cast<Search*>(data);
    std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
    bool program = path.empty();
    if (program) {
        path = OwnProgram();
    }
    if (!path.empty() && AsciiEqualsIgnoreCase(BaseName(path), search->name)) {
        search->found = path;
        search->program = program;
        return 1;
    }
    return 0;
}

}  // namespace

StatusOr<Library> LoadModule(const std::string& file,
                             std::span<const std::string_view> entryPoints) {
    std::string load = file;
    if (file.find('/') != std::string::npos) {
        // A file named by its path runs no code of its own before it has
        // been found sound and in a place nobody else can write to.
        StatusOr<std::string> checked = CheckModuleFile(file, entryPoints);
        if (!checked.ok()) {
            return checked.status();
        }
        // Opens the path the check returned, not the caller's spelling of it.
        load = *checked;
    }
    void* module = ::dlopen(load.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* text = dlerror();
        return Status::Error(text != nullptr ? text : file + ": cannot be loaded");
    }
    return Library(module);
}

HMODULE LoadLibrary(const std::string& file) {
    StatusOr<Library> library = LoadModule(file);
    if (!library) {
        NoteError(library.status().Message());
        return nullptr;
    }
    // Gives the load to the caller; without Release the Library's destructor would close the
    // module on return.
    return library->Release();
}

bool FreeLibrary(HMODULE module) {
    return module != nullptr && ::dlclose(module) == 0;
}

void* GetProcAddress(HMODULE module, const char* name) {
    if (module == nullptr || name == nullptr) {
        NoteError("no module");
        return nullptr;
    }
    // Drops any older pending error, so that the text noted below belongs to this lookup. A symbol
    // whose value is null counts as not found.
    dlerror();
    void* symbol = ::dlsym(module, name);
    if (symbol == nullptr) {
        NoteDlError(std::string(name) + ": not found");
    }
    return symbol;
}

std::string GetModuleFileName(HMODULE module) {
    link_map* map = nullptr;
    if (module == nullptr || ::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
        return {};
    }
    if (map->l_name == nullptr || map->l_name[0] == '\0') {
        return OwnProgram();
    }
    return map->l_name;
}

HMODULE GetModuleHandle(const std::string& name) {
    Search search{name, {}, false};
    ::dl_iterate_phdr(VisitModule, &search);
    if (search.found.empty()) {
        NoteError(name + ": not loaded");
        return nullptr;
    }
    // dlopen wants a null name for the main program. RTLD_NOLOAD returns a handle only for a
    // module that is still loaded and never brings one in.
    void* module =
        ::dlopen(search.program ? nullptr : search.found.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module != nullptr) {
        ::dlclose(module);  // RTLD_NOLOAD counted a load; the module stays
    }
    return module;
}

std::string ModuleFileOfAddress(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    std::string file = info.dli_fname;
    // For the main program the loader may report the name it was started by, such as "tool" found
    // through PATH; a name without a slash is therefore taken as the program itself.
    if (file.find('/') == std::string::npos) {
        return OwnProgram();
    }
    return file;
}

// A successful call does not clear the text, so it has meaning only right after a failure on the
// same thread.
std::string DynLibLastError() {
    return tlsLastError;
}

}  // namespace qm::platform
