#include "platform/dynlib/SystemLibrary.h"

#include <dlfcn.h>

namespace qm::platform {

StatusOr<SystemLibrary> SystemLibrary::Open(const std::string& soname) {
    void* module = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr) {
        const char* text = ::dlerror();
        return Status::Error(text != nullptr ? text : soname + ": cannot be loaded");
    }
    return SystemLibrary(Library(module), soname);
}

void* SystemLibrary::Find(const char* name) {
    ::dlerror();
    void* symbol = ::dlsym(library_.Get(), name);
    if (symbol == nullptr && status_.ok()) {
        status_ = Status::Error(soname_ + ": no function " + name);
    }
    return symbol;
}

}  // namespace qm::platform
