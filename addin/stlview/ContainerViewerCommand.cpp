#include "addin/stlview/ContainerViewerCommand.h"

#include <memory>

#include "addin/ModuleResources.h"
#include "addin/stlview/IdentifierAtColumn.h"
#include "host/api/IDebugger.h"
#include "host/api/IDocuments.h"
#include "platform/com/ComPtr.h"
#include "platform/text/Encoding.h"
#include "stlview/dialog/CStlDbgDlg.h"

namespace qm::addin {

using namespace platform;

namespace {

// The selection, or the identifier at the caret when nothing is selected.
std::string ExpressionAtCaret(host::IApplication* application) {
    ComPtr<IDispatch> active;
    if (FAILED(application->ActiveDocument(active.Put())) || !active) {
        return {};
    }
    auto document = active.As<host::ITextDocument>();
    if (!document) {
        return {};
    }
    ComPtr<IDispatch> selectionObject;
    if (FAILED(document->Selection(selectionObject.Put())) || !selectionObject) {
        return {};
    }
    auto selection = selectionObject.As<host::ITextSelection>();
    if (!selection) {
        return {};
    }
    std::int32_t column = 0;
    std::u16string text;
    if (FAILED(selection->CurrentColumn(&column)) || FAILED(selection->Text(&text))) {
        return {};
    }
    if (!text.empty()) {
        return Utf16ToUtf8(text);
    }
    selection->SelectLine();
    if (FAILED(selection->Text(&text))) {
        return {};
    }
    // The line without its end, so a caret past the end still finds the
    // identifier the line ends in.
    std::string line = Utf16ToUtf8(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return IdentifierAtColumn(line, column);
}

// The debugger as the evaluators hold it: a counted reference released
// when the last of them lets go.
std::shared_ptr<host::IDebugger> SharedDebugger(ComPtr<host::IDebugger> debugger) {
    if (!debugger) {
        return nullptr;
    }
    host::IDebugger* raw = debugger.Detach();
    return std::shared_ptr<host::IDebugger>(raw, [](host::IDebugger* held) { held->Release(); });
}

}  // namespace

HRESULT ShowContainerViewer(host::IApplication* application, options::SettingsStore& settings) {
    if (application == nullptr) {
        return S_OK;
    }
    const std::string expression = ExpressionAtCaret(application);
    ComPtr<IDispatch> debuggerObject;
    if (FAILED(application->Debugger(debuggerObject.Put())) || !debuggerObject) {
        return S_OK;
    }
    ModuleResources resources;
    auto dialog = std::make_unique<stlview::CStlDbgDlg>(
        HWND(), SharedDebugger(debuggerObject.As<host::IDebugger>()), &settings);
    application->EnableModeless(VARIANT_FALSE);
    dialog->SetVariableName(expression);
    dialog->DoModal();
    application->EnableModeless(VARIANT_TRUE);
    dialog.reset();
    return S_OK;
}

}  // namespace qm::addin
