#pragma once

#include <string>

#include "platform/dynlib/DynLib.h"
#include "platform/status/Status.h"

namespace qm::platform {

// A system library loaded when a part of the program first needs it (the
// update check's libcurl, the folder scan's libgit2), so that a process
// which never uses it never maps it and its own dependencies.
class SystemLibrary {
public:
    // Loads `soname` through the system's library search. It stays loaded
    // for the rest of the process even when this object goes: threads it
    // started, or its exit handlers, may outlive any owner.
    static StatusOr<SystemLibrary> Open(const std::string& soname);

    // Sets `slot` to the function `name`. The first one missing makes
    // `status()` fail, naming the library and the function.
    template <typename F>
    void Bind(F& slot, const char* name) {
        slot = reinterpret_cast<F>(Find(name));
    }
    const Status& status() const { return status_; }

private:
    SystemLibrary(Library library, std::string soname)
        : library_(std::move(library)), soname_(std::move(soname)) {}
    void* Find(const char* name);

    Library library_;
    std::string soname_;
    Status status_;
};

}  // namespace qm::platform
