#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/settings/ViewSettings.h"

namespace qm::cli {

// `quillmark settings list | get KEY | set KEY VALUE | delete KEY`, with
// `--registry FILE` (the registry file for this run) and `--help`. `args`
// are the words after "settings". Keys are full keys as the add-in stores
// them ("search\search2"). Returns the exit code: 0 done, 1 failed (the
// message on `err` names the file and line where it can), 2 usage error.
int RunSettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qm::cli
