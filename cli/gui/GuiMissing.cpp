/*
 * Answers the desktop command with a message on `err` and exit code 1, whatever the arguments.
 */
#include "cli/gui/GuiCommand.h"

namespace qm::cli {

int RunGuiCommand(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "quillmark gui: this build has no desktop front end (configure with QM_WITH_GUI=ON "
           "and libwxgtk3.2-dev installed)\n";
    return 1;
}

}  // namespace qm::cli
