#pragma once

#include <string>

namespace qm::addin {

// The file of the module this code is in (the add-in module, or the
// program when the add-in's code is linked in directly).
std::string ModuleFile();
// The module's instance handle, as the IDE is told it.
void* ModuleInstance();

}  // namespace qm::addin
