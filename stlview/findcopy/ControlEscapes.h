#pragma once

#include <string>
#include <string_view>

namespace qm::stlview {

// Control characters in their C escape form, so a value with line breaks
// or tabs stays on one line: 0x07 "\a", 0x08 "\b", 0x0C "\f", 0x0A "\n",
// 0x0D "\r", 0x09 "\t", 0x0B "\v". Other characters stay as they are.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace qm::stlview
