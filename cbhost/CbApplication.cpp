#include "cbhost/CbApplication.h"

#include <cbeditor.h>
#include <editormanager.h>
#include <manager.h>

#include "cbhost/EditorCommands.h"
#include "platform/win/ActiveWindow.h"

namespace qm::cbhost {

using qm::platform::ComObject;
using qm::platform::ComPtr;
using qm::platform::E_POINTER;
using qm::platform::HRESULT;
using qm::platform::IDispatch;
using qm::platform::S_OK;

CbApplication::CbApplication() : documents_(ComObject<host::IDocuments>::Make<CbDocuments>()) {}

HRESULT CbApplication::ExecuteCommand(std::u16string_view command) {
    const bool editorCommand = cbhost::RunEditorCommand(command, [this] {
        // The add-in clicks the Output window's tabs after this: the
        // model's strip is the active window, as in the IDE.
        qm::platform::SetActiveWindow(Frame().tabStrip->Handle());
        if (activateOutput_) {
            activateOutput_();
        }
    });
    if (editorCommand) {
        return S_OK;
    }
    return Commands().Execute(command);
}

// Hands out the one collection made in the constructor each time, so documents_ keeps its
// reference and the caller gets another.
HRESULT CbApplication::Documents(IDispatch** documents) {
    if (documents == nullptr) {
        return E_POINTER;
    }
    *documents = ComPtr<IDispatch>(documents_.Get()).Detach();
    return S_OK;
}

HRESULT CbApplication::ActiveDocument(IDispatch** document) {
    if (document == nullptr) {
        return E_POINTER;
    }
    // DocumentOf maps a null editor to a null document, so having no active source editor is a
    // success with a null result.
    ComPtr<CbTextDocument> active =
        DocumentOf(Manager::Get()->GetEditorManager()->GetBuiltinActiveEditor());
    *document = active ? ComPtr<IDispatch>(active.Get()).Detach() : nullptr;
    return S_OK;
}

}  // namespace qm::cbhost
