#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::addin {

// The identifier (letters, digits, "_") around `column` of `line`: the run
// ending just before index min(length, column) joined to the run starting
// there. Empty when neither side holds an identifier character.
std::string IdentifierAtColumn(std::string_view line, std::int32_t column);

}  // namespace qm::addin
