/*
 * Runs the engine's project reader over one project file with every extension accepted, then turns
 * each entry's line key into the path as the file spells it.
 */
#include "gui/ProjectFiles.h"

#include "engine/CProjectReader.h"

namespace qm::gui {

std::vector<std::string> ProjectSourceFiles(const std::string& projectPath) {
    engine::CProjectReader reader;
    reader.SetPath(projectPath);
    reader.AcceptEveryExtension();
    static_cast<void>(reader.Run());  // an unreadable file leaves no entries
    std::vector<std::string> files;
    for (const auto& [line, entry] : reader.Entries()) {
        files.push_back(reader.SourceSpelling(line));
    }
    return files;
}

}  // namespace qm::gui
