#include "host/standin/workspace/Workspace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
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
    return WorkspaceProject{name, *full, {}};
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

StatusOr<Workspace> Workspace::Load(const std::string& path) {
    std::optional<std::string> full = platform::FullPath(path, platform::CurrentDirectory());
    if (!full) {
        return Status::Error(path + ": not a usable path");
    }
    StatusOr<std::string> read = platform::ReadTextFile(*full);
    if (!read) {
        return read.status().Context(path);
    }
    const std::string& text = *read;
    Workspace workspace;
    workspace.path_ = *full;
    if (platform::AsciiEqualsIgnoreCase(platform::PathExtension(*full), ".dsp")) {
        workspace.projects_.push_back({platform::SplitPath(*full).name, *full, {}});
        workspace.recognised_ = text.find("SOURCE=") != std::string::npos;
    } else {
        workspace.projects_ = ParseWorkspaceText(text, platform::DirectoryOf(*full));
        workspace.recognised_ = !workspace.projects_.empty();
    }
    return workspace;
}

namespace {

bool Listed(const std::filesystem::path& file, const std::vector<std::string>& extensions) {
    const std::string name = file.filename().string();
    const std::string_view ext = platform::PathExtension(name);
    return std::any_of(extensions.begin(), extensions.end(), [&](const std::string& accepted) {
        return platform::AsciiEqualsIgnoreCase(ext, accepted);
    });
}

// Every listed file below `dir` (`relative` below the scanned folder),
// hidden folders and what `filter` skips left out, in byte order.
StatusOr<std::vector<std::string>> SourcesBelow(const std::filesystem::path& dir,
                                                const std::string& relative,
                                                const std::vector<std::string>& extensions,
                                                ScanFilter* filter) {
    std::vector<std::string> sources;
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(
        dir, std::filesystem::directory_options::skip_permission_denied, error);
    const std::size_t base = dir.string().size() + 1;
    auto below = [&](const std::filesystem::path& path) {
        return relative + "/" + path.string().substr(base);
    };
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (it->is_directory(kind)) {
            // Links to folders are not followed (the iterator's default).
            if (name.starts_with('.')) {
                it.disable_recursion_pending();
            } else if (filter != nullptr && !it->is_symlink(kind)) {
                const std::string folder = below(it->path());
                if (filter->Skips(folder, true)) {
                    it.disable_recursion_pending();
                } else {
                    QM_RETURN_IF_ERROR(filter->Enter(folder));
                }
            }
            continue;
        }
        if (it->is_regular_file(kind) && Listed(it->path(), extensions) &&
            (filter == nullptr || !filter->Skips(below(it->path()), false))) {
            sources.push_back(it->path().string());
        }
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

}  // namespace

StatusOr<Workspace> Workspace::ScanDirectory(const std::string& path,
                                             const std::vector<std::string>& extensions,
                                             ScanFilter* filter) {
    std::optional<std::string> full = platform::FullPath(path, platform::CurrentDirectory());
    std::error_code code;
    if (!full || !std::filesystem::is_directory(*full, code)) {
        return Status::Error(path + ": not a folder");
    }
    std::string root = *full;
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }
    Workspace workspace;
    workspace.path_ = root;
    if (filter != nullptr) {
        QM_RETURN_IF_ERROR(filter->Enter("").Context(path));
    }
    auto skips = [&](const std::string& name, bool folder) {
        return filter != nullptr && filter->Skips(name, folder);
    };
    // The files at the top: a project named after the folder.
    WorkspaceProject top{std::filesystem::path(root).filename().string(), root, {}};
    std::vector<std::filesystem::path> folders;
    for (std::filesystem::directory_iterator it(root, code), end; !code && it != end;
         it.increment(code)) {
        std::error_code kind;
        const std::string name = it->path().filename().string();
        if (it->is_directory(kind)) {
            // A link to a folder is not followed here either, as below: a
            // link back up would list the same files twice.
            if (!name.starts_with('.') && !it->is_symlink(kind) && !skips(name, true)) {
                folders.push_back(it->path());
            }
        } else if (it->is_regular_file(kind) && Listed(it->path(), extensions) &&
                   !skips(name, false)) {
            top.sources.push_back(it->path().string());
        }
    }
    if (code) {
        return Status::Error(path + ": " + code.message(), code.value());
    }
    std::sort(top.sources.begin(), top.sources.end());
    std::sort(folders.begin(), folders.end());
    if (!top.sources.empty()) {
        workspace.projects_.push_back(std::move(top));
    }
    for (const std::filesystem::path& folder : folders) {
        const std::string name = folder.filename().string();
        if (filter != nullptr) {
            QM_RETURN_IF_ERROR(filter->Enter(name).Context(path));
        }
        StatusOr<std::vector<std::string>> sources = SourcesBelow(folder, name, extensions, filter);
        if (!sources) {
            return sources.status().Context(path);
        }
        if (!sources->empty()) {
            workspace.projects_.push_back({name, folder.string(), std::move(*sources)});
        }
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
