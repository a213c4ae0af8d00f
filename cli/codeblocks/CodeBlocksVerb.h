#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qm::cli {

// `quillmark codeblocks [WORKSPACE]`: the add-in in Code::Blocks. Registers
// the add-in module, puts the Code::Blocks plugin (cbhost/) into a
// configuration folder of the run's own (or one given), starts Code::Blocks
// on it with the workspace opened by the plugin and waits for it; with
// --install or --uninstall it puts the plugin into (or takes it out of)
// the user's own Code::Blocks instead and starts nothing. `program` is the
// executable's path (the plugin's files are looked for beside it). The
// exit code is Code::Blocks', else 1 (cannot start) or 2 (command line).
int RunCodeBlocksVerb(const std::vector<std::string>& args, const std::string& program,
                      std::ostream& out, std::ostream& err);

}  // namespace qm::cli
