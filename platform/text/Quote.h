#pragma once

#include <string>
#include <string_view>

namespace qm::platform {

// `text` as a C string literal: in double quotes, with backslash, double
// quote and line feed escaped.
std::string CQuote(std::string_view text);

}  // namespace qm::platform
