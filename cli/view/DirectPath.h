#pragma once

#include <memory>

#include "cli/view/ViewOutcome.h"
#include "cli/view/ViewRun.h"
#include "engine/CKeywordDatabase.h"

namespace qm::cli {

// The engine called directly: parse (held at `gate`, when given), wait,
// list. With `keepUntilExit` the database is handed there, also after a
// time limit.
ViewOutcome ListDirectly(const ViewRun& view, bool progressToTerminal,
                         const engine::ParseGate& gate, std::shared_ptr<void>* keepUntilExit);

}  // namespace qm::cli
