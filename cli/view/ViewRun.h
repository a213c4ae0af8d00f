#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/addin/RunSettings.h"
#include "cli/settings/ViewSettings.h"
#include "cli/view/ViewOptions.h"
#include "host/standin/workspace/Workspace.h"
#include "qm/Version.h"

namespace qm::cli {

// One `quillmark view` run as both paths take it: what was asked, the
// stored settings, the run's own keywords and limits, the workspace read.
struct ViewRun {
    const ViewOptions& options;
    const ViewSettings& settings;
    const RunSettings& runSettings;
    const host::standin::Workspace& workspace;
    const std::vector<std::string>& extensions;
    std::ostream& out;
    std::ostream& err;
    std::ostream& warn;  // err, or nothing with --quiet
};

// The listing's first line.
inline std::string BannerOf(const host::standin::Workspace& workspace) {
    return std::string("Quillmark ") + version::kText + ": findings of " + workspace.Path();
}

}  // namespace qm::cli
