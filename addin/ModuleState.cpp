/*
 * Finds the module that contains this code by asking which loaded module holds the address of a
 * function defined here.
 */
#include "addin/ModuleState.h"

#include <dlfcn.h>

#include "platform/dynlib/DynLib.h"

namespace qm::addin {

std::string ModuleFile() {
    return platform::ModuleFileOfAddress(reinterpret_cast<const void*>(&ModuleFile));
}

void* ModuleInstance() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&ModuleInstance), &info) == 0) {
        return nullptr;
    }
    return info.dli_fbase;
}

}  // namespace qm::addin
