#pragma once

#include <string>

namespace qm::stlview {

// The column (from 1) of `name` as a whole identifier in `line`, or 0: where
// a caret puts the viewer on NAME in a source line (the viewer command takes
// the identifier at the caret).
int IdentifierColumn(const std::string& line, const std::string& name);

}  // namespace qm::stlview
