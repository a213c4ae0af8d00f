#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/com/HResult.h"

namespace qm::addin {

class Commands;

// Tabify all and Untabify all: every source file of the database opened,
// selected, converted with `editorCommand` ("SelectionTabify" or
// "SelectionUntabify"), saved and closed, the user's documents saved
// before and reopened after. Always S_OK.
platform::HRESULT ConvertAllFiles(Commands& commands, std::u16string_view editorCommand);

// Saves all and lists the full paths of the open documents in the IDE's
// order, up to the first item that is not a document.
std::vector<std::u16string> ListOpenDocuments(Commands& commands);

// Opens every file of every project of the database in path order and
// sends it the commands, holding the database's lock for the walk. An
// empty or absent database saves all and closes all windows instead.
void RunCommandsOnDatabaseFiles(Commands& commands, const std::vector<std::u16string>& list);

}  // namespace qm::addin
