#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qm::cli {

// `quillmark view [WORKSPACE] [options]`: parses the workspace as the View
// command does and prints the findings, one line each, to `out`. Returns the
// process exit code.
int RunViewCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   bool progressToTerminal);

// The help text of the view verb.
const char* ViewUsage();

}  // namespace qm::cli
