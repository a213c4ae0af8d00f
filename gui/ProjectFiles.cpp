/*
 * Reads a project file line by line and collects the paths it names, without checking that they
 * exist; a file that cannot be opened gives an empty list.
 */
#include "gui/ProjectFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace qm::gui {

std::vector<std::string> ProjectSourceFiles(const std::string& projectPath) {
    std::vector<std::string> files;
    std::ifstream in(projectPath, std::ios::binary);
    const std::filesystem::path dir = std::filesystem::path(projectPath).parent_path();
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        if (line.rfind("SOURCE=", 0) != 0) {
            continue;
        }
        std::string name = line.substr(7);
        name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
        std::replace(name.begin(), name.end(), '\\', '/');
        if (name.empty()) {
            continue;
        }
        std::filesystem::path path(name);
        // Relative names count from the project's own directory: "..\src\a.cpp" in /w/app/app.dsp
        // becomes /w/src/a.cpp.
        files.push_back((path.is_absolute() ? path : dir / path).lexically_normal().string());
    }
    return files;
}

}  // namespace qm::gui
