#pragma once

#include <string>
#include <vector>

namespace qm::gui {

// The source files of a project file as the engine reads them
// (CProjectReader: the "SOURCE=" entries with a source extension), full
// paths as the project file spells them, in file order; empty when the
// file cannot be read. One reader, so the tree shows what a View scans.
std::vector<std::string> ProjectSourceFiles(const std::string& projectPath);

}  // namespace qm::gui
