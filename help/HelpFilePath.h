#pragma once

#include <string>

namespace qm::help {

// The help file: found on first need and kept for the process. Takes the
// framework's help path (the module's path with ".HLP"; "HLP" becomes
// "chm", in that record too), else the same name on the search path (the
// program's folder, the current folder, PATH), else asks the user to locate
// it. Empty when not found; then the next call asks again.
std::string HelpFilePath();

// The framework's record of the module's help file path.
std::string ModuleHelpPath();
void SetModuleHelpPath(std::string path);
// Forgets the path found (for a module that is loaded anew).
void ForgetHelpFilePath();

inline constexpr const char* kCannotFindHelp =
    "Cannot find the help file %s.\nWould you like to locate it yourself?";

}  // namespace qm::help
