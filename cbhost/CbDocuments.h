#pragma once

#include <string>

#include "host/api/IDocuments.h"
#include "host/standin/ide/EarlyBound.h"
#include "platform/com/ComPtr.h"

class cbEditor;

namespace qm::cbhost {

// A file open in a Code::Blocks editor, known by its path: the editor is
// looked up on every call, so a document the user closed meanwhile is
// simply gone (its selection reads as empty). The IDE's thread uses it.
class CbTextDocument : public host::standin::EarlyBound<host::ITextDocument> {
public:
    explicit CbTextDocument(std::string path) : path_(std::move(path)) {}

    qm::platform::HRESULT FullName(std::u16string* name) override;
    qm::platform::HRESULT Selection(qm::platform::IDispatch** selection) override;

    const std::string& Path() const { return path_; }
    // Null when the file is not open in an editor (any more).
    cbEditor* Editor() const;

private:
    std::string path_;
};

// The selection of an editor, as the add-in sees it: the caret's column
// from 1 (a tab is one column, as the IDE's own selection counts), the
// selected text, and selecting the caret's whole line with its end.
class CbTextSelection : public host::standin::EarlyBound<host::ITextSelection> {
public:
    explicit CbTextSelection(qm::platform::ComPtr<CbTextDocument> document)
        : document_(std::move(document)) {}

    qm::platform::HRESULT CurrentColumn(std::int32_t* column) override;
    qm::platform::HRESULT Text(std::u16string* text) override;
    qm::platform::HRESULT SelectLine() override;

private:
    qm::platform::ComPtr<CbTextDocument> document_;
};

// Code::Blocks' open source editors as the add-in's documents, in the
// editor tabs' order; opening one makes it the active editor, as the add-in
// expects of the IDE (its editor commands act on the active document).
class CbDocuments : public host::standin::EarlyBound<host::IDocuments> {
public:
    qm::platform::HRESULT Count(std::int32_t* count) override;
    qm::platform::HRESULT Item(const qm::platform::VARIANT& index,
                               qm::platform::IDispatch** item) override;
    qm::platform::HRESULT Open(std::u16string_view path, std::u16string_view type,
                               std::u16string_view readOnly,
                               qm::platform::IDispatch** document) override;
};

// The document of an editor (null for none) and an editor's file's path.
qm::platform::ComPtr<CbTextDocument> DocumentOf(cbEditor* editor);
std::string EditorPath(const cbEditor& editor);

}  // namespace qm::cbhost
