/*
 * Keeps a Scintilla editor control and the IDE's document in step, in both directions. Typing
 * raises a change event that copies the whole text into shown_ and on to the document; Sync goes
 * the other way, and compares with shown_ to tell whether the IDE changed anything. While Sync
 * replaces the text, syncing_ stops the change handler from sending it back. Lines are counted
 * from 1 by callers and from 0 by the control, so each method converts at its edge.
 */
#include "gui/EditorPage.h"

#include <filesystem>

namespace qm::gui {

namespace {
const char* kKeywords =
    "alignas alignof asm auto bool break case catch char char16_t char32_t class const "
    "constexpr const_cast continue decltype default delete do double dynamic_cast else enum "
    "explicit export extern false float for friend goto if inline int long mutable namespace "
    "new noexcept nullptr operator private protected public register reinterpret_cast return "
    "short signed sizeof static static_assert static_cast struct switch template this "
    "thread_local throw true try typedef typeid typename union unsigned using virtual void "
    "volatile wchar_t while";
}  // namespace

// The text is loaded before the handlers are bound, so the first fill does not reach the document
// as an edit. Emptying the undo buffer keeps undo from going back to a blank page.
EditorPage::EditorPage(wxWindow* parent, platform::ComPtr<host::standin::TextDocument> document)
    : wxStyledTextCtrl(parent, wxID_ANY), document_(std::move(document)) {
    Style();
    shown_ = document_->Content();
    SetText(wxString::FromUTF8(shown_.c_str()));
    EmptyUndoBuffer();
    SetSavePoint();
    Bind(wxEVT_STC_CHANGE, [this](wxStyledTextEvent& event) {
        event.Skip();
        if (!syncing_) {
            shown_ = std::string(GetText().utf8_str());
            document_->ReplaceContent(shown_);
        }
    });
    Bind(wxEVT_STC_UPDATEUI, [this](wxStyledTextEvent& event) {
        event.Skip();
        CaretMoved();
    });
}

void EditorPage::Style() {
    wxFont mono(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE));
    StyleSetFont(wxSTC_STYLE_DEFAULT, mono);
    // Copies the default style over all the others, so the font must be set before it and the
    // colours after it.
    StyleClearAll();
    SetLexer(wxSTC_LEX_CPP);
    SetKeyWords(0, kKeywords);
    StyleSetForeground(wxSTC_C_COMMENT, wxColour(0, 128, 0));
    StyleSetForeground(wxSTC_C_COMMENTLINE, wxColour(0, 128, 0));
    StyleSetForeground(wxSTC_C_COMMENTDOC, wxColour(0, 128, 0));
    StyleSetForeground(wxSTC_C_WORD, wxColour(0, 0, 255));
    StyleSetForeground(wxSTC_C_STRING, wxColour(163, 21, 21));
    StyleSetForeground(wxSTC_C_CHARACTER, wxColour(163, 21, 21));
    StyleSetForeground(wxSTC_C_NUMBER, wxColour(9, 134, 88));
    StyleSetForeground(wxSTC_C_PREPROCESSOR, wxColour(128, 64, 0));
    SetMarginType(0, wxSTC_MARGIN_NUMBER);
    SetMarginWidth(0, TextWidth(wxSTC_STYLE_LINENUMBER, "_99999"));
    // The debugger's margin: breakpoints and the stopped line; a click in
    // it is a click on its line (the main window sets a breakpoint there).
    constexpr int kSymbols = 1;
    SetMarginType(kSymbols, wxSTC_MARGIN_SYMBOL);
    SetMarginWidth(kSymbols, 16);
    // The mask is (1 << 1) | (1 << 2) = 6, so this margin draws markers 1 and 2 and leaves out the
    // tint, marker 3.
    SetMarginMask(kSymbols, (1 << kBreakpointMarker) | (1 << kStoppedMarker));
    SetMarginSensitive(kSymbols, true);
    MarkerDefine(kBreakpointMarker, wxSTC_MARK_CIRCLE, wxColour(128, 0, 0), wxColour(204, 0, 0));
    MarkerDefine(kStoppedMarker, wxSTC_MARK_SHORTARROW, wxColour(96, 96, 0), wxColour(255, 221, 0));
    constexpr int kStoppedLine = 3;  // its whole line is tinted too
    MarkerDefine(kStoppedLine, wxSTC_MARK_BACKGROUND, wxColour(255, 245, 180),
                 wxColour(255, 245, 180));
    SetTabWidth(host::standin::TextDocument::kTabWidth);
    SetUseTabs(true);
    // The caret line stays visible when the Output window sends us to a line.
    SetYCaretPolicy(wxSTC_CARET_SLOP | wxSTC_CARET_STRICT | wxSTC_CARET_EVEN, 5);
}

void EditorPage::CaretMoved() {
    const int position = GetCurrentPos();
    const int line = LineFromPosition(position);
    // The column the add-in reads counts characters of the line from 1.
    const int column = position - PositionFromLine(line) + 1;
    // The update event also comes when the caret has not moved, so the document is told only of a
    // real change.
    if (document_->CaretLine() != line + 1 || document_->CaretColumn() != column) {
        document_->SetCaret(line + 1, column);
    }
}

void EditorPage::GoToLine(int line) {
    const int target = std::max(0, line - 1);
    GotoLine(target);
    EnsureVisible(target);
    SetSelection(PositionFromLine(target), PositionFromLine(target));
    // Reports the caret at once, so the document has it before the next update event.
    CaretMoved();
    SetFocus();
}

void EditorPage::Sync() {
    std::string content = document_->Content();
    // With nothing changed the control is left alone, which keeps its selection and scroll
    // position.
    if (content == shown_) {
        return;
    }
    syncing_ = true;
    const int caret = GetCurrentPos();
    shown_ = std::move(content);
    SetText(wxString::FromUTF8(shown_.c_str()));
    // The new text may be shorter: a caret at 120 in a text of 80 bytes goes to 80.
    GotoPos(std::min(caret, GetLength()));
    syncing_ = false;
}

void EditorPage::MarkBreakpoint(int line) {
    // The control would stack a second marker of the same kind on the line, so one already there
    // is kept.
    if (line > 0 && !HasMarker(line, kBreakpointMarker)) {
        MarkerAdd(line - 1, kBreakpointMarker);
    }
}

void EditorPage::MarkStopped(int line) {
    constexpr int kStoppedLine = 3;
    // The old arrow and tint go first, so one line at most is marked, and 0 leaves none.
    MarkerDeleteAll(kStoppedMarker);
    MarkerDeleteAll(kStoppedLine);
    if (line > 0) {
        MarkerAdd(line - 1, kStoppedMarker);
        MarkerAdd(line - 1, kStoppedLine);
        GoToLine(line);
    }
}

bool EditorPage::HasMarker(int line, int marker) {
    // The control returns a line's markers as bits: the stopped marker, 2, is the bit of value 4.
    return line > 0 && (MarkerGet(line - 1) & (1 << marker)) != 0;
}

wxString EditorPage::Title() const {
    const std::string name = std::filesystem::path(document_->Path()).filename().string();
    return wxString::FromUTF8(name.c_str()) + (document_->Modified() ? "*" : "");
}

}  // namespace qm::gui
