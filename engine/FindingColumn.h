#pragma once

#include <optional>
#include <string_view>

namespace qm::engine {

// The columns findings can be ordered by; the values are stored settings.
enum class FindingColumn : int {
    FileName = 0,
    FileDirectory = 1,
    FileExtension = 2,
    SearchKeyword = 3,
    SearchResults = 4,
    // A stored name that is none of the above: such a key orders nothing.
    Unknown = 5,
};

// The stored name of a column ("file name", ...); empty for Unknown.
std::string_view FindingColumnName(FindingColumn column);

// The column a stored name stands for, compared ignoring case; Unknown for a
// name that matches none.
FindingColumn FindingColumnFromName(std::string_view name);

}  // namespace qm::engine
