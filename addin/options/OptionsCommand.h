#pragma once

#include "platform/com/HResult.h"

namespace qm::addin {

class Commands;

// The Options command: makes sure the workspace is parsed (the Workspace
// page shows it), shows the option sheet's seven pages, switches the log
// as the Bug Report page says and discards the database, so the next
// command parses with the new settings. Always S_OK.
platform::HRESULT RunOptionsCommand(Commands& commands);

}  // namespace qm::addin
