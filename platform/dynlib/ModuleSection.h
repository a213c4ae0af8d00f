#pragma once

#include <string>
#include <string_view>

#include "platform/status/Status.h"

namespace qm::platform {

// The bytes of the named section of an ELF file (resources such as a type
// library or a version block travel in sections of their own). Only a
// regular file is read; it fails when the file cannot be read, is not a
// 64-bit ELF file or lacks the section. The reason leaves out the path,
// which a caller puts in front with Context.
StatusOr<std::string> ReadModuleSection(const std::string& path, std::string_view section);

}  // namespace qm::platform
