#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qm::cli {

// `quillmark options [WORKSPACE] [--page NAME] [--registry FILE]`: the
// add-in's Options command in the stand-in IDE, headless. Every page (or
// the one named) is shown and printed as a user reads it, then the sheet
// closes with OK. `program` is the executable's path (the module is
// looked for beside it).
int RunOptionsVerb(const std::vector<std::string>& args, const std::string& program,
                   std::ostream& out, std::ostream& err);

}  // namespace qm::cli
