#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qm::gui {

// `quillmark gui [WORKSPACE]`: the stand-in IDE in desktop windows with
// the enabled add-ins loaded; without WORKSPACE the demo workspace.
// Returns the exit code (1 when there is no display or no desktop front
// end was built).
int RunGuiCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qm::gui
