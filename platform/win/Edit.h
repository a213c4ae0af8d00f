#pragma once

#include <cstddef>

#include "platform/win/Control.h"

namespace qm::platform {

// A single- or multi-line edit with a text limit, read-only and digits-only
// styles, a selection, and the place it last scrolled into view.
class Edit : public Control {
public:
    static constexpr const char* kClassName = "Edit";

    Edit(int id, std::string text, DWORD style);

    // WM_SETTEXT: a changed text of a single-line edit sends EN_CHANGE.
    void SetControlText(const std::string& text) override;

    bool IsMultiLine() const;
    // What the user sees: a password edit shows one '*' a character.
    std::string DisplayText() const;
    bool IsReadOnly() const;
    void SetReadOnly(bool readOnly);
    // EM_LIMITTEXT: 0 means no limit. Limits what the user types only.
    void LimitText(std::size_t limit) { limit_ = limit; }
    std::size_t Limit() const { return limit_; }

    // Character offsets; end may be below start, -1 for end selects to the
    // end of the text.
    void SetSel(int start, int end);
    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }
    std::string SelectedText() const;
    // EM_SCROLLCARET: shows the selection.
    void ScrollCaret() { scrolledTo_ = selStart_; }
    int ScrolledTo() const { return scrolledTo_; }
    // WM_COPY: the selection to the clipboard.
    void Copy() const;

    // Typing replaces the whole text as a user does after selecting it:
    // digits-only drops other characters, the limit cuts the rest, then
    // EN_CHANGE. False when the edit is read-only, disabled or hidden.
    bool UserType(const std::string& text);
    // The user selects from `start` to `end` (the caret) with the mouse or
    // the keys; the edit scrolls the caret into view. No notification, as
    // on the real control. False where the user cannot act.
    bool UserSelect(int start, int end);
    // The user scrolled: `offset` is the first character now in view.
    bool UserScroll(int offset);

private:
    std::size_t limit_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
    int scrolledTo_ = 0;
};

}  // namespace qm::platform
