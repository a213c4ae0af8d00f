#pragma once

#include <string>
#include <vector>

namespace qm::gui {

// The source files a project file names on its "SOURCE=" lines, as full
// paths (backslashes turned into slashes, quotes dropped), in file order.
std::vector<std::string> ProjectSourceFiles(const std::string& projectPath);

}  // namespace qm::gui
