#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm::stlview {

// `text` cut to at most `limit` characters, then into consecutive parts of
// `width` characters (the last may be shorter). Characters are UTF-8 code
// points, so a part never ends inside one.
std::vector<std::string> SplitTextParts(std::string_view text, std::size_t limit,
                                        std::size_t width);

}  // namespace qm::stlview
