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

    // Markers in the margin beside the line numbers (lines from 1): a
    // breakpoint, and the line where the program stopped (one at a time;
    // 0 takes it away).
    static constexpr int kBreakpointMarker = 1;
    static constexpr int kStoppedMarker = 2;
    void MarkBreakpoint(int line);
    void MarkStopped(int line);
    bool HasMarker(int line, int marker);

private:
    void Style();
    void CaretMoved();

    platform::ComPtr<host::standin::TextDocument> document_;
    std::string shown_;  // the document's content as last shown
    bool syncing_ = false;
};

}  // namespace qm::gui
