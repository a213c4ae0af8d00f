#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/CKeywordDatabase.h"

namespace qm::cli {

// `quillmark view [WORKSPACE] [options]`: runs the add-in `module`'s View
// command in the headless stand-in IDE and prints the findings, one line
// each, to `out`; a folder workspace, the gnu and json forms and a held
// parse take the engine directly. Returns the process exit code. `gate` is
// handed to the direct parse (tests hold it with it). With `keepUntilExit`
// the findings database (or the loaded module holding it) is handed there
// instead of being freed: a process about to end need not spend its last
// tenth of a second freeing a large database, nor wait for a thread that a
// time limit gave up on.
int RunViewVerb(const std::vector<std::string>& args, const std::string& module, std::ostream& out,
                std::ostream& err, bool progressToTerminal, const engine::ParseGate& gate = {},
                std::shared_ptr<void>* keepUntilExit = nullptr);

}  // namespace qm::cli
