#pragma once

#include <cstddef>
#include <string_view>

#include "platform/com/TypeLib.h"

namespace qm::res {
// The type library's text, compiled into the module's .qm_typelib section.
extern const char kTypeLibText[];
extern const std::size_t kTypeLibTextSize;
}  // namespace qm::res

namespace qm::addin {

// The module's own type library, parsed once.
const platform::TypeLib& ModuleTypeLib();

}  // namespace qm::addin
