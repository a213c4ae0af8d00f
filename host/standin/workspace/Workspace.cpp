#include "host/standin/workspace/Workspace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Gives nothing for a line without the prefix, with an unclosed quote, without a "=", or with a
// path that cannot be made full. Project: "app"=.\app.dsp - Package Owner=<4> gives the name app
// and the file .\app.dsp, which is then resolved against `dir`.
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
        // Searching from the closing quote keeps a "=" inside the quoted name from being taken for
        // the separator.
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
    // A line without the owner part has `owner` at npos, and substr then takes all that is left.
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
        // Lines that do not parse are passed over, so one of them does not cost the others;
        // duplicates are kept, in file order.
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

bool Listed(std::string_view name, const std::vector<std::string>& extensions) {
    const std::string_view ext = platform::PathExtension(name);
    return std::any_of(extensions.begin(), extensions.end(), [&](const std::string& accepted) {
        return platform::AsciiEqualsIgnoreCase(ext, accepted);
    });
}

std::string Joined(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

// A folder open for its listing; what is below it is opened relative to it,
// so the kernel never walks the path from the top again.
class OpenFolder {
public:
    struct Entry {
        std::string name;
        bool folder;  // a folder itself, never a link to one
    };

    // `at` the folder holding `name` (AT_FDCWD for a path); Error() tells
    // why it did not open.
    OpenFolder(int at, const char* name) {
        const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error_ = errno;
            return;
        }
        dir_ = ::fdopendir(fd);
        if (dir_ == nullptr) {
            error_ = errno;
            ::close(fd);
        }
    }
    ~OpenFolder() {
        if (dir_ != nullptr) {
            ::closedir(dir_);
        }
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    bool IsOpen() const { return dir_ != nullptr; }
    // The errno value of a failed open or listing; 0 when none failed.
    int Error() const { return error_; }
    int Fd() const { return ::dirfd(dir_); }

    // The folders and the files with a listed extension (links to files
    // too, not to folders), "." and ".." left out; the names of the files
    // `filter` reads when entering the folder are told by `reads`.
    std::vector<Entry> List(const std::vector<std::string>& extensions, const ScanFilter* filter,
                            bool& reads) {
        std::vector<Entry> entries;
        reads = false;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir_);
            if (entry == nullptr) {
                error_ = errno;
                break;
            }
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            reads = reads || (filter != nullptr && filter->Reads(name));
            unsigned char type = entry->d_type;
            struct stat status;
            if (type == DT_UNKNOWN) {
                // A file system that does not say: asked without following.
                if (::fstatat(Fd(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                    continue;
                }
                type = S_ISDIR(status.st_mode)   ? DT_DIR
                       : S_ISREG(status.st_mode) ? DT_REG
                       : S_ISLNK(status.st_mode) ? DT_LNK
                                                 : DT_UNKNOWN;
            }
            if (type == DT_DIR) {
                entries.push_back({std::string(name), true});
            } else if (type == DT_REG || type == DT_LNK) {
                if (!Listed(name, extensions)) {
                    continue;  // neither a source nor (a link to) a folder entered
                }
                // A link counts when it leads to a regular file.
                if (type == DT_LNK &&
                    (::fstatat(Fd(), entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode))) {
                    continue;
                }
                entries.push_back({std::string(name), false});
            }
        }
        return entries;
    }

private:
    DIR* dir_ = nullptr;
    int error_ = 0;
};

// Every listed file below the folder `name` of `parent` (at `path`,
// `relative` below the scanned folder) into `sources`, hidden folders and
// what `filter` skips left out. A folder that cannot be read is left out.
Status SourcesBelow(int parent, const std::string& name, const std::string& path,
                    const std::string& relative, const std::vector<std::string>& extensions,
                    ScanFilter* filter, std::vector<std::string>& sources) {
    OpenFolder folder(parent, name.c_str());
    if (!folder.IsOpen()) {
        return {};
    }
    bool reads = false;
    const std::vector<OpenFolder::Entry> entries = folder.List(extensions, filter, reads);
    if (filter != nullptr) {
        QM_RETURN_IF_ERROR(filter->Enter(relative, reads));
    }
    for (const OpenFolder::Entry& entry : entries) {
        const std::string below = relative + "/" + entry.name;
        if (!entry.folder) {
            if (filter == nullptr || !filter->Skips(below, false)) {
                sources.push_back(Joined(path, entry.name));
            }
        } else if (!entry.name.starts_with('.') &&
                   (filter == nullptr || !filter->Skips(below, true))) {
            QM_RETURN_IF_ERROR(SourcesBelow(folder.Fd(), entry.name, Joined(path, entry.name),
                                            below, extensions, filter, sources));
        }
    }
    return {};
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
    OpenFolder top(AT_FDCWD, root.c_str());
    bool reads = false;
    std::vector<OpenFolder::Entry> entries;
    if (top.IsOpen()) {
        entries = top.List(extensions, filter, reads);
    }
    if (top.Error() != 0) {
        return Status::FromErrno(top.Error(), path);
    }
    if (filter != nullptr) {
        QM_RETURN_IF_ERROR(filter->Enter("", reads).Context(path));
    }
    auto skips = [&](const std::string& name, bool folder) {
        return filter != nullptr && filter->Skips(name, folder);
    };
    // The files at the top: a project named after the folder.
    WorkspaceProject top_files{std::filesystem::path(root).filename().string(), root, {}};
    std::vector<std::string> folders;
    for (OpenFolder::Entry& entry : entries) {
        if (entry.folder) {
            // A link to a folder is not followed here either, as below: a
            // link back up would list the same files twice.
            if (!entry.name.starts_with('.') && !skips(entry.name, true)) {
                folders.push_back(std::move(entry.name));
            }
        } else if (!skips(entry.name, false)) {
            top_files.sources.push_back(Joined(root, entry.name));
        }
    }
    std::sort(top_files.sources.begin(), top_files.sources.end());
    std::sort(folders.begin(), folders.end());
    if (!top_files.sources.empty()) {
        workspace.projects_.push_back(std::move(top_files));
    }
    for (const std::string& name : folders) {
        std::vector<std::string> sources;
        const std::string folder = Joined(root, name);
        QM_RETURN_IF_ERROR(
            SourcesBelow(top.Fd(), name, folder, name, extensions, filter, sources).Context(path));
        if (!sources.empty()) {
            std::sort(sources.begin(), sources.end());
            workspace.projects_.push_back({name, folder, std::move(sources)});
        }
    }
    return workspace;
}

const WorkspaceProject* Workspace::ActiveProject() const {
    // The index starts at 0, which is already past the end of an empty list. The pointer goes into
    // projects_ and must not outlive it.
    return active_ < projects_.size() ? &projects_[active_] : nullptr;
}

// With duplicate names the first one wins; an unknown name leaves the active project as it was.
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
