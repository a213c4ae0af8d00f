#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/addin/ViewThroughAddIn.h"
#include "cli/view/ViewOutcome.h"
#include "cli/view/ViewRun.h"

namespace qm::cli {

// A folder's projects for a workspace file, in the workspace's order: their
// lists of sources are moved, not copied (the workspace keeps its path).
std::vector<AddInViewRequest::FolderProject> FolderProjectsOf(host::standin::Workspace& workspace);

// Through the add-in `module` in the headless stand-in IDE: the options
// become the run's settings, the popup's answer and the active project;
// the findings are printed as the add-in lists them. With `keepUntilExit`
// the loaded module is handed there, also after a time limit.
ViewOutcome ListThroughAddIn(const ViewRun& view, const std::string& module,
                             std::vector<AddInViewRequest::FolderProject> folderProjects,
                             bool progress, std::shared_ptr<void>* keepUntilExit);

}  // namespace qm::cli
