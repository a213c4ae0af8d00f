#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/status/Status.h"

// Shared objects loaded at run time, in place of LoadLibrary and friends.
namespace qm::platform {

// A loaded module; null is none.
using HMODULE = void*;

// A bare name ("AIC.mod") goes through the system's library search; a name
// with a slash loads only a file `CheckModuleFile` accepts (TrustedModule.h:
// absolute, complete, in no place others may write to), with every symbol
// resolved at once. Null on failure (DynLibLastError says why, as
// GetLastError would); our own callers use LoadModule below.
HMODULE LoadLibrary(const std::string& file);
// Drops one load of the module; the system unloads it at the last one.
bool FreeLibrary(HMODULE module);
void* GetProcAddress(HMODULE module, const char* name);
// The full path of a loaded module's file, or empty.
std::string GetModuleFileName(HMODULE module);
// A module already loaded whose file name (without folders) is `name`,
// ignoring ASCII case; the process's own program counts. No load is added.
HMODULE GetModuleHandle(const std::string& name);
// The file of the module that holds `address` (code or data), or empty.
std::string ModuleFileOfAddress(const void* address);
// Why the last failing call of this thread failed: the Win32-shaped calls
// above report as GetLastError does.
std::string DynLibLastError();

// One load of a module, dropped when the object goes.
class Library {
public:
    Library() = default;
    explicit Library(HMODULE module) : module_(module) {}
    Library(Library&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}
    Library& operator=(Library other) noexcept {
        std::swap(module_, other.module_);
        return *this;
    }
    ~Library() { Reset(); }
    Library(const Library&) = delete;

    HMODULE Get() const { return module_; }
    explicit operator bool() const { return module_ != nullptr; }
    void Reset() {
        if (HMODULE module = std::exchange(module_, nullptr)) {
            FreeLibrary(module);
        }
    }
    HMODULE Release() { return std::exchange(module_, nullptr); }

    template <typename F>
    F Function(const char* name) const {
        return reinterpret_cast<F>(GetProcAddress(module_, name));
    }

private:
    HMODULE module_ = nullptr;
};

// Loads `file` as LoadLibrary does; the failure's reason is the system's
// (it names the file) and no thread's last error is left behind. A file
// named by its path must also define every name of `entryPoints`
// (CheckModuleFile, TrustedModule.h), so a module of another kind is
// refused before any of its code runs.
StatusOr<Library> LoadModule(const std::string& file,
                             std::span<const std::string_view> entryPoints = {});

}  // namespace qm::platform
