#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/CKeywordDatabase.h"

namespace qm::cli {

// `quillmark view [WORKSPACE] [options]`: parses the workspace as the View
// command does and prints the findings, one line each, to `out`. Returns the
// process exit code. `gate` is handed to the parse (tests hold it with it).
int RunViewCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   bool progressToTerminal, const engine::ParseGate& gate = {});

// The help text of the view verb.
const char* ViewUsage();

}  // namespace qm::cli
