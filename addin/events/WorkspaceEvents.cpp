#include "addin/events/WorkspaceEvents.h"

#include <exception>

#include "addin/Commands.h"
#include "addin/view/WorkspaceParse.h"
#include "engine/CQuillException.h"
#include "host/api/IDocuments.h"
#include "platform/text/Encoding.h"

namespace qm::addin {

using namespace platform;

HRESULT OnDocumentSave(Commands* commands, IDispatch* document) {
    if (commands == nullptr || document == nullptr) {
        return S_OK;
    }
    ComPtr<host::IGenericDocument> saved = ComPtr<IDispatch>(document).As<host::IGenericDocument>();
    if (!saved) {
        return S_OK;
    }
    std::u16string name;
    saved->FullName(&name);
    const std::string project = GetActiveProjectPath(*commands);
    // Held for the call: a discard elsewhere must not free it under us.
    auto database = commands->View().Database();
    if (!database) {
        return S_OK;
    }
    try {
        database->ReparseFile(project, Utf16ToUtf8(name));
    } catch (const engine::CQuillException&) {
        // Not a file of the active project in the database: nothing changes.
    } catch (const std::exception&) {
        // Out of memory re-scanning it: the findings stay as they were.
    }
    return S_OK;
}

HRESULT OnWorkspaceChanged(Commands* commands) {
    if (commands != nullptr) {
        commands->View().Shutdown();
    }
    return S_OK;
}

}  // namespace qm::addin
