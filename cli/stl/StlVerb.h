#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qm::cli {

// `quillmark stl PROGRAM [ARGS...] --break LOCATION --expr NAME [options]`:
// runs PROGRAM under gdb to LOCATION in the stand-in IDE, opens the
// container viewer through the add-in's STLDebugerView command and prints
// what it lists. `program` is this executable's path (the add-in module is
// looked for beside it). Returns the process exit code.
int RunStlVerb(const std::vector<std::string>& args, const std::string& program, std::ostream& out,
               std::ostream& err, bool progressToTerminal);

const char* StlUsage();

}  // namespace qm::cli
