/*
 * Grows a range left and right from one clamped index and returns the characters in it.
 */
#include "addin/stlview/IdentifierAtColumn.h"

#include <algorithm>

#include "platform/text/Ascii.h"

namespace qm::addin {

namespace {
bool IsIdentifierCharacter(char c) {
    return platform::IsIdentifierChar(c);
}
}  // namespace

std::string IdentifierAtColumn(std::string_view line, std::int32_t column) {
    // A negative column becomes 0 before the unsigned cast, which would otherwise wrap it to the
    // line's end. For "foo+bar", column 3 gives "foo".
    const std::size_t at =
        std::min(line.size(), static_cast<std::size_t>(std::max<std::int32_t>(column, 0)));
    std::size_t begin = at;
    while (begin > 0 && IsIdentifierCharacter(line[begin - 1])) {
        --begin;
    }
    std::size_t end = at;
    while (end < line.size() && IsIdentifierCharacter(line[end])) {
        ++end;
    }
    return std::string(line.substr(begin, end - begin));
}

}  // namespace qm::addin
