/*
 * Keeps a list of items, the selected index and the edit text in step. Adding or deleting an item
 * shifts the index so that it still names the same item. The User calls first check that a user
 * could act, then change the state, and notify the parent last.
 */
#include "platform/win/ComboBox.h"

#include "platform/win/Styles.h"

namespace qm::platform {

ComboBox::ComboBox(int id, std::string text, DWORD style)
    : Control(kClassName, id, std::move(text), style), items_((style & CBS_SORT) != 0) {}

bool ComboBox::IsDropDownList() const {
    return (State().style & CBS_TYPEMASK) == CBS_DROPDOWNLIST;
}

int ComboBox::AddString(const std::string& text) {
    int index = items_.Add(text);
    // An item placed at or before the selected one pushes it down: with item 2 selected, an
    // insertion at 1 makes the selection 3.
    if (curSel_ >= index) {
        ++curSel_;
    }
    return index;
}

int ComboBox::InsertString(int index, const std::string& text) {
    int at = items_.Insert(index, text);
    if (curSel_ >= at) {
        ++curSel_;
    }
    return at;
}

int ComboBox::DeleteString(int index) {
    if (!items_.Delete(index)) {
        return CB_ERR;
    }
    if (curSel_ == index) {
        curSel_ = CB_ERR;
    } else if (curSel_ > index) {
        --curSel_;
    }
    return items_.Count();
}

void ComboBox::ResetContent() {
    items_.Clear();
    curSel_ = CB_ERR;
    SetText("");
}

std::string ComboBox::GetLBText(int index) const {
    return items_.Valid(index) ? items_.At(index).text : std::string();
}

std::uintptr_t ComboBox::GetItemData(int index) const {
    return items_.Valid(index) ? items_.At(index).data : 0;
}

void ComboBox::SetItemData(int index, std::uintptr_t data) {
    if (items_.Valid(index)) {
        items_.At(index).data = data;
    }
}

int ComboBox::FindStringExact(int start, const std::string& text) const {
    return items_.FindExact(start, text);
}

int ComboBox::SetCurSel(int index) {
    if (!items_.Valid(index)) {
        curSel_ = CB_ERR;
        SetText("");
        return CB_ERR;
    }
    curSel_ = index;
    SetText(items_.At(index).text);
    return index;
}

// When no item matches, the present selection and text stay as they are.
int ComboBox::SelectString(int start, const std::string& text) {
    int index = items_.FindPrefix(start, text);
    return index < 0 ? CB_ERR : SetCurSel(index);
}

bool ComboBox::UserSelect(int index) {
    if (!UserCanAct() || !items_.Valid(index)) {
        return false;
    }
    SetCurSel(index);
    NotifyCommand(CBN_SELCHANGE);
    return true;
}

bool ComboBox::UserType(const std::string& text) {
    if (!UserCanAct() || IsDropDownList()) {
        return false;
    }
    // A limit of 0 means no limit. The length is counted in bytes of the string, so a limit of 5
    // cuts "abcdefg" to "abcde".
    SetText(limit_ != 0 && text.size() > limit_ ? text.substr(0, limit_) : text);
    // Typed text counts as free text: no item stays selected, even if the text equals one.
    curSel_ = CB_ERR;
    NotifyCommand(CBN_EDITCHANGE);
    return true;
}

}  // namespace qm::platform
