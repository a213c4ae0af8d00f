#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qm::cli {

// `quillmark gui`: runs quillmark-gui, the desktop front end that lies
// beside this program, in place of this process, with the same arguments.
// A program of its own, so that the other verbs need not load the desktop's
// libraries (GTK and wxWidgets alone are about a hundred, a few tens of
// milliseconds at every start). Returns only when it cannot be run: 1, with
// the reason on `err`.
int LaunchGuiProgram(const std::vector<std::string>& args, std::ostream& err);

}  // namespace qm::cli
