#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/status/Status.h"

namespace qm::host::standin {

// One project of a workspace: its name and the full path of its project file.
struct WorkspaceProject {
    std::string name;
    std::string path;
    // For a folder scanned as a workspace: its sources (full paths as on
    // disk); `path` is then the folder, not a project file.
    std::vector<std::string> sources;
};

// What a folder scan leaves out (ignore files): asked with paths relative
// to the scanned folder, '/'-separated; a folder is entered before anything
// below it is asked about.
class ScanFilter {
public:
    virtual ~ScanFilter() = default;
    // Whether a file of this name is one Enter reads (an ignore file): the
    // scan lists a folder before entering it, and tells whether it has one.
    virtual bool Reads(std::string_view name) const = 0;
    // `folder` ("" for the scanned folder itself) will be scanned; `reads`:
    // it holds a file of a name Reads accepts. A failure ends the scan.
    virtual Status Enter(const std::string& folder, bool reads) = 0;
    virtual bool Skips(const std::string& path, bool folder) = 0;
};

// A Visual C++ workspace: a .dsw lists its projects on lines of the form
//   Project: "name"=path - Package Owner=<4>
// with the path relative to the .dsw; a single .dsp is a workspace of one.
class Workspace {
public:
    // Reads `path`; a failure's reason names the file.
    static StatusOr<Workspace> Load(const std::string& path);
    // A folder as a workspace of its own: every file below it with one of
    // `extensions` (ignoring case), hidden folders skipped; one project per
    // first-level folder, the files at the top one project named after the
    // folder; projects and files in byte order of their names. What
    // `filter` skips is left out (a skipped folder is not entered). A
    // failure's reason names the folder.
    static StatusOr<Workspace> ScanDirectory(const std::string& path,
                                             const std::vector<std::string>& extensions,
                                             ScanFilter* filter = nullptr);

    // False for a file that holds no project line (a .dsw) or no SOURCE=
    // line (a .dsp): most likely not a workspace at all.
    bool Recognised() const { return recognised_; }

    const std::string& Path() const { return path_; }
    const std::vector<WorkspaceProject>& Projects() const { return projects_; }
    // The projects moved out, for a caller that hands them on; the workspace
    // keeps its path and has no projects after.
    std::vector<WorkspaceProject> TakeProjects() { return std::exchange(projects_, {}); }
    // The first project unless another was made active; none when empty.
    const WorkspaceProject* ActiveProject() const;
    // Makes the project called `name` (ignoring case) active; false if none is.
    bool SetActiveProject(const std::string& name);

private:
    std::string path_;
    std::vector<WorkspaceProject> projects_;
    std::size_t active_ = 0;
    bool recognised_ = true;
};

// The project lines of a .dsw's text, paths resolved against `dir`.
std::vector<WorkspaceProject> ParseWorkspaceText(const std::string& text, const std::string& dir);

}  // namespace qm::host::standin
