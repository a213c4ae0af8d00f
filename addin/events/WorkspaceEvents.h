#pragma once

#include "platform/com/Dispatch.h"

namespace qm::addin {

class Commands;

// DocumentSave: re-scans the saved file when the database holds it under
// the active project; anything else changes nothing. Always S_OK.
platform::HRESULT OnDocumentSave(Commands* commands, platform::IDispatch* document);

// WorkspaceOpen and NewWorkspace: the View threads and the parse stop and
// the database is discarded; the next command parses the new workspace.
platform::HRESULT OnWorkspaceChanged(Commands* commands);

}  // namespace qm::addin
