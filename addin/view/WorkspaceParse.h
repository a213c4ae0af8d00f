#pragma once

#include <string>

namespace qm::addin {

class Commands;

// Lists the workspace's projects (lower-case full paths), creates the
// database from them and the stored keywords when there is none, and runs
// it; the parse thread's handle lands in the shared parseThread.
void StartWorkspaceParse(Commands& commands);

// As the commands begin: a parse unless one has been started already.
void EnsureWorkspaceParse(Commands& commands);

// The lower-case full path of the IDE's active project, or empty.
std::string GetActiveProjectPath(Commands& commands);

}  // namespace qm::addin
