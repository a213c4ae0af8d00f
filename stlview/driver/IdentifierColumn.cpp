/*
 * Searches a source line from the left for a name standing as a whole identifier, testing the
 * characters on both sides of each hit.
 */
#include "stlview/driver/IdentifierColumn.h"

#include <algorithm>

#include "platform/text/Ascii.h"

namespace qm::stlview {

namespace {
bool IsIdentifierCharacter(char c) {
    return platform::IsIdentifierChar(c);
}
}  // namespace

int IdentifierColumn(const std::string& line, const std::string& name) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsIdentifierCharacter)) {
        return 0;
    }
    // For `a` in `ab + a` the hit at 0 is rejected for the `b` after it, and the next, at 5,
    // returns 6.
    for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
        const bool startsWord = at == 0 || !IsIdentifierCharacter(line[at - 1]);
        const std::size_t end = at + name.size();
        const bool endsWord = end == line.size() || !IsIdentifierCharacter(line[end]);
        if (startsWord && endsWord) {
            // Inside the identifier, so the command's look-up takes all of it.
            return static_cast<int>(at) + 1;
        }
    }
    return 0;
}

}  // namespace qm::stlview
