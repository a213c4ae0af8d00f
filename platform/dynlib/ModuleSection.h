#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::platform {

// The bytes of the named section of an ELF file (resources such as a type
// library or a version block travel in sections of their own). Only a
// regular file is read; none when the file is not ELF or lacks the section.
std::optional<std::string> ReadModuleSection(const std::string& path, std::string_view section);

}  // namespace qm::platform
