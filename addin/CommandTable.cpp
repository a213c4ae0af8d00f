/*
 * Holds the fixed table from which DSAddIn adds the add-in's commands to the IDE, in table order,
 * and joins an entry's texts into the single string AddCommand takes.
 */
#include "addin/CommandTable.h"

namespace qm::addin {

namespace {

// The status text serves as the tooltip too, so CommandText repeats it: the second entry gives
// "ReparseWorkspace", "Reparse" and then the same sentence twice, one text to a line.
CommandInfo Entry(const char* name, const char* button, const char* status, int bitmap) {
    return {name, button, status, status, bitmap};
}

// Built during static initialisation, as the module loads.
const std::vector<CommandInfo> kTable = {
    Entry("QuillmarkCommandMethod", "View", "Show found keywords after Workspace parsing", 0),
    Entry("ReparseWorkspace", "Reparse", "Reparse workspace files with refresh of database", 1),
    Entry("OptionsForParsing", "Options", "Display Configuration Dialog of Add-on", 2),
    Entry("TabifyAllInProject", "Tabify all",
          "Change Spaces to Tab in all files of workspase or project", 3),
    Entry("UnTabifyAllInProject", "Untabify all",
          "Change Tab to Spaces in all files of workspace or project", 4),
    Entry("STLDebugerView", "STL Debug help view",
          "Show dialog which know how to display values of popular STL contaners", 5),
};

}  // namespace

std::string CommandInfo::CommandText() const {
    return name + "\n" + buttonText + "\n" + statusText + "\n" + tooltip;
}

const std::vector<CommandInfo>& CommandTable() {
    return kTable;
}

}  // namespace qm::addin
