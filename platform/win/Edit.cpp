#include "platform/win/Edit.h"

#include <algorithm>

#include "platform/win/Clipboard.h"
#include "platform/win/Styles.h"

namespace qm::platform {

Edit::Edit(int id, std::string text, DWORD style)
    : Control(kClassName, id, std::move(text), style) {}

void Edit::SetControlText(const std::string& text) {
    // Setting the same text keeps the selection and sends nothing, so an EN_CHANGE handler that
    // writes the value back does not loop.
    if (text == Text()) {
        return;
    }
    SetText(text);
    selStart_ = selEnd_ = 0;
    if (!IsMultiLine()) {
        NotifyCommand(EN_CHANGE);
    }
}

bool Edit::IsMultiLine() const {
    return (State().style & ES_MULTILINE) != 0;
}

std::string Edit::DisplayText() const {
    return (State().style & ES_PASSWORD) != 0 ? std::string(Text().size(), '*') : Text();
}

bool Edit::IsReadOnly() const {
    return (State().style & ES_READONLY) != 0;
}

void Edit::SetReadOnly(bool readOnly) {
    if (readOnly) {
        State().style.fetch_or(ES_READONLY);
    } else {
        State().style.fetch_and(~ES_READONLY);
    }
}

void Edit::SetSel(int start, int end) {
    const int length = static_cast<int>(Text().size());
    // Any negative offset means the end, for start too. With five characters, SetSel(0, -1)
    // selects 0 to 5 and SetSel(2, 99) selects 2 to 5.
    auto clamp = [length](int offset) { return offset < 0 ? length : std::min(offset, length); };
    selStart_ = clamp(start);
    selEnd_ = clamp(end);
}

std::string Edit::SelectedText() const {
    int from = std::min(selStart_, selEnd_);
    int to = std::max(selStart_, selEnd_);
    return Text().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

void Edit::Copy() const {
    if (selStart_ != selEnd_) {
        SetClipboardText(SelectedText());
    }
}

bool Edit::UserType(const std::string& text) {
    if (!UserCanAct() || IsReadOnly()) {
        return false;
    }
    std::string typed;
    for (char c : text) {
        if ((State().style & ES_NUMBER) == 0 || (c >= '0' && c <= '9')) {
            typed += c;
        }
    }
    // The limit counts what the digit filter left: a limit of 3 turns a1b2c3d4 into 1234 and then
    // 123.
    if (limit_ != 0 && typed.size() > limit_) {
        typed.resize(limit_);
    }
    SetText(typed);
    selStart_ = selEnd_ = static_cast<int>(typed.size());
    // Sent last, so a handler sees the new text and selection; unlike SetControlText, this also
    // notifies for unchanged or multi-line text.
    NotifyCommand(EN_CHANGE);
    return true;
}

bool Edit::UserSelect(int start, int end) {
    if (!UserCanAct()) {
        return false;
    }
    SetSel(start, end);
    scrolledTo_ = selEnd_;
    return true;
}

bool Edit::UserScroll(int offset) {
    if (!UserCanAct()) {
        return false;
    }
    scrolledTo_ = std::clamp(offset, 0, static_cast<int>(Text().size()));
    return true;
}

}  // namespace qm::platform
