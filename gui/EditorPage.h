#pragma once

#include <wx/stc/stc.h>

#include <string>

#include "host/standin/ide/TextDocument.h"
#include "platform/com/ComPtr.h"

namespace qm::gui {

// One open document in a C/C++ editor with line numbers. What the user
// types and where the caret stands reach the IDE's document, which the
// add-in reads; changes the IDE makes (tabify) come back on Sync.
class EditorPage : public wxStyledTextCtrl {
public:
    EditorPage(wxWindow* parent, platform::ComPtr<host::standin::TextDocument> document);

    const platform::ComPtr<host::standin::TextDocument>& Document() const { return document_; }
    // Shows line `line` (from 1) with the caret at its start.
    void GoToLine(int line);
    // Takes the document's text when the IDE changed it.
    void Sync();
    // The tab's title: the file name, with '*' while modified.
    wxString Title() const;

private:
    void Style();
    void CaretMoved();

    platform::ComPtr<host::standin::TextDocument> document_;
    std::string shown_;  // the document's content as last shown
    bool syncing_ = false;
};

}  // namespace qm::gui
