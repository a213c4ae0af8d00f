#include "host/standin/workspace/Workspace.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/fs/File.h"
#include "platform/fs/Path.h"
#include "platform/text/Ascii.h"

namespace qm::host::standin {

namespace {

std::optional<WorkspaceProject> ParseProjectLine(std::string_view line, const std::string& dir) {
    constexpr std::string_view kPrefix = "Project:";
    line = platform::AsciiTrim(line);
    if (!line.starts_with(kPrefix)) {
        return std::nullopt;
    }
    line = platform::AsciiTrim(line.substr(kPrefix.size()));
    std::size_t eq = std::string_view::npos;
    std::string name;
    if (line.starts_with('"')) {
        std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        name = line.substr(1, close - 1);
        eq = line.find('=', close);
    } else {
        eq = line.find('=');
        name = platform::AsciiTrim(line.substr(0, eq));
    }
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = line.substr(eq + 1);
    std::size_t owner = rest.find(" - Package Owner");
    std::string_view file = platform::Unquote(platform::AsciiTrim(rest.substr(0, owner)));
    std::optional<std::string> full = platform::FullPath(file, dir);
    if (!full) {
        return std::nullopt;
    }
    return WorkspaceProject{name, *full};
}

}  // namespace

std::vector<WorkspaceProject> ParseWorkspaceText(const std::string& text, const std::string& dir) {
    std::vector<WorkspaceProject> projects;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (auto project = ParseProjectLine(line, dir)) {
            projects.push_back(std::move(*project));
        }
    }
    return projects;
}

std::optional<Workspace> Workspace::Load(const std::string& path, std::string& error) {
    std::optional<std::string> full = platform::FullPath(path, platform::CurrentDirectory());
    if (!full) {
        error = path + ": not a usable path";
        return std::nullopt;
    }
    std::string text;
    int code = 0;
    if (!platform::ReadTextFile(*full, text, code)) {
        error = path + ": " + std::strerror(code);
        return std::nullopt;
    }
    Workspace workspace;
    workspace.path_ = *full;
    if (platform::AsciiEqualsIgnoreCase(platform::PathExtension(*full), ".dsp")) {
        workspace.projects_.push_back({platform::SplitPath(*full).name, *full});
    } else {
        workspace.projects_ = ParseWorkspaceText(text, platform::DirectoryOf(*full));
    }
    return workspace;
}

const WorkspaceProject* Workspace::ActiveProject() const {
    return active_ < projects_.size() ? &projects_[active_] : nullptr;
}

bool Workspace::SetActiveProject(const std::string& name) {
    for (std::size_t i = 0; i < projects_.size(); ++i) {
        if (platform::AsciiEqualsIgnoreCase(projects_[i].name, name)) {
            active_ = i;
            return true;
        }
    }
    return false;
}

}  // namespace qm::host::standin
