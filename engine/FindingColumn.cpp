/*
 * Maps column values to their stored names and back through one table, so both directions use the
 * same spelling.
 */
#include "engine/FindingColumn.h"

#include <array>

#include "platform/fs/Path.h"

namespace qm::engine {

namespace {
// The position is the enum value: entry 3 names SearchKeyword. Reordering would change both
// lookups.
constexpr std::array<std::string_view, 5> kNames = {"file name", "file directory", "file extension",
                                                    "search keyword", "search results"};
}

std::string_view FindingColumnName(FindingColumn column) {
    // A negative value becomes a huge index here, so it too yields the empty name.
    auto index = static_cast<std::size_t>(column);
    return index < kNames.size() ? kNames[index] : std::string_view();
}

FindingColumn FindingColumnFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (platform::AsciiEqualsIgnoreCase(name, kNames[i])) {
            return static_cast<FindingColumn>(i);
        }
    }
    return FindingColumn::Unknown;
}

}  // namespace qm::engine
