/*
 * Presents Code::Blocks' source editors as a collection of documents, each with a selection. A
 * document stores only a path and a selection only its document, so Editor() finds the live
 * control anew on each use and its callers must handle null. Collection indexes are worked out
 * from the open tabs at each call, so they shift as tabs open and close.
 */
#include "cbhost/CbDocuments.h"

#include <cbeditor.h>
#include <cbstyledtextctrl.h>
#include <editormanager.h>
#include <manager.h>

#include <vector>

#include "platform/fs/File.h"
#include "platform/text/Encoding.h"

namespace qm::cbhost {

namespace {

using qm::platform::ComObject;
using qm::platform::ComPtr;
using qm::platform::E_INVALIDARG;
using qm::platform::E_POINTER;
using qm::platform::HRESULT;
using qm::platform::IDispatch;
using qm::platform::S_OK;

EditorManager* Editors() {
    return Manager::Get()->GetEditorManager();
}

// The open source editors, in tab order (other editors, a start page, are
// no documents of the add-in).
std::vector<cbEditor*> OpenEditors() {
    std::vector<cbEditor*> editors;
    EditorManager* manager = Editors();
    // Tabs that hold no source editor give null and are skipped, so an item's number can differ
    // from its tab's: with a start page in tab 0 and files in tabs 1 and 2, the files are items 1
    // and 2.
    for (int i = 0; i < manager->GetEditorsCount(); ++i) {
        if (cbEditor* editor = manager->GetBuiltinEditor(i)) {
            editors.push_back(editor);
        }
    }
    return editors;
}

// Gives the caller a reference of its own, or null with S_OK when there is no document.
HRESULT HandOut(const ComPtr<CbTextDocument>& document, IDispatch** out) {
    *out = document ? ComPtr<IDispatch>(document.Get()).Detach() : nullptr;
    return S_OK;
}

}  // namespace

std::string EditorPath(const cbEditor& editor) {
    return std::string(editor.GetFilename().utf8_str());
}

// Makes a new object on each call, so two documents of the same editor are different objects and
// have to be matched by Path(), not by pointer.
ComPtr<CbTextDocument> DocumentOf(cbEditor* editor) {
    if (editor == nullptr) {
        return nullptr;
    }
    return ComObject<host::ITextDocument>::Make<CbTextDocument>(EditorPath(*editor));
}

cbEditor* CbTextDocument::Editor() const {
    // Despite its name, IsBuiltinOpen returns the editor itself, or null when no source editor has
    // this path.
    return Editors()->IsBuiltinOpen(wxString::FromUTF8(path_.c_str()));
}

HRESULT CbTextDocument::FullName(std::u16string* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = qm::platform::NarrowToUtf16(path_);
    return S_OK;
}

HRESULT CbTextDocument::Selection(IDispatch** selection) {
    if (selection == nullptr) {
        return E_POINTER;
    }
    // Takes a further reference on this document, so the selection stays usable after the caller
    // has released the document it came from.
    ComPtr<CbTextDocument> self(this);
    *selection = ComPtr<IDispatch>(
                     ComObject<host::ITextSelection>::Make<CbTextSelection>(std::move(self)).Get())
                     .Detach();
    return S_OK;
}

// Reports column 1 when the file is no longer open, the same as for a caret at a line's start.
HRESULT CbTextSelection::CurrentColumn(std::int32_t* column) {
    if (column == nullptr) {
        return E_POINTER;
    }
    *column = 1;
    if (cbEditor* editor = document_->Editor()) {
        cbStyledTextCtrl* control = editor->GetControl();
        const int caret = control->GetCurrentPos();
        // Positions are byte offsets, so they are not simply subtracted. In a line of a tab
        // followed by "ab", a caret before the b has two characters ahead of it, which gives
        // column 3.
        const int start = control->PositionFromLine(control->LineFromPosition(caret));
        // Characters, not the display columns a tab widens to.
        *column = static_cast<std::int32_t>(control->CountCharacters(start, caret)) + 1;
    }
    return S_OK;
}

HRESULT CbTextSelection::Text(std::u16string* text) {
    if (text == nullptr) {
        return E_POINTER;
    }
    // Cleared first, so a closed file yields an empty text and not whatever the caller's string
    // held.
    text->clear();
    if (cbEditor* editor = document_->Editor()) {
        *text = qm::platform::NarrowToUtf16(
            std::string(editor->GetControl()->GetSelectedText().utf8_str()));
    }
    return S_OK;
}

HRESULT CbTextSelection::SelectLine() {
    if (cbEditor* editor = document_->Editor()) {
        cbStyledTextCtrl* control = editor->GetControl();
        const int line = control->LineFromPosition(control->GetCurrentPos());
        // Ending at the next line's start takes in the line break. A negative position means there
        // is no such line, and the selection then stops at this line's own end.
        control->SetSelection(control->PositionFromLine(line),
                              control->PositionFromLine(line + 1) >= 0
                                  ? control->PositionFromLine(line + 1)
                                  : control->GetLineEndPosition(line));
    }
    return S_OK;
}

HRESULT CbDocuments::Count(std::int32_t* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = static_cast<std::int32_t>(OpenEditors().size());
    return S_OK;
}

HRESULT CbDocuments::Item(const qm::platform::VARIANT& index, IDispatch** item) {
    if (item == nullptr) {
        return E_POINTER;
    }
    *item = nullptr;
    const std::vector<cbEditor*> editors = OpenEditors();
    // Items count from 1: with three editors, 1 to 3 are valid and 1 is editors[0]. Index 0 has to
    // be refused here, as the subtraction below would wrap around.
    if (index.vt != qm::platform::VT_I4 || index.lVal < 1 ||
        static_cast<std::size_t>(index.lVal) > editors.size()) {
        return E_INVALIDARG;
    }
    return HandOut(DocumentOf(editors[static_cast<std::size_t>(index.lVal) - 1]), item);
}

HRESULT CbDocuments::Open(std::u16string_view path, std::u16string_view, std::u16string_view,
                          IDispatch** document) {
    if (document == nullptr) {
        return E_POINTER;
    }
    *document = nullptr;
    // The engine keys its files in lower case; the file is the one on disk.
    const std::string resolved =
        qm::platform::ResolvePathIgnoringCase(qm::platform::Utf16ToUtf8(path));
    if (resolved.empty()) {
        return S_OK;  // no document: the add-in goes on with the next file
    }
    cbEditor* editor = Editors()->Open(wxString::FromUTF8(resolved.c_str()));
    // An editor that could not be opened is reported like a missing file: S_OK with a null
    // document, so callers must check the pointer as well as the result.
    if (editor == nullptr) {
        return S_OK;
    }
    editor->Activate();
    return HandOut(DocumentOf(editor), document);
}

}  // namespace qm::cbhost
