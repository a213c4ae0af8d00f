/*
 * Puts a caret and selection rules on top of an ItemList. Selection is a flag in each item and
 * moves with it, while the caret is a bare index that must be corrected after an insert or delete.
 * The setters change state silently; UserSelect checks the request, applies it and then sends
 * LBN_SELCHANGE.
 */
#include "platform/win/ListBox.h"

#include <algorithm>

#include "platform/win/Styles.h"

namespace qm::platform {

ListBox::ListBox(int id, DWORD style)
    : Control(kClassName, id, "", style), items_((style & LBS_SORT) != 0) {}

bool ListBox::IsMultiple() const {
    return (State().style & LBS_EXTENDEDSEL) != 0;
}

void ListBox::Shift(int from, int by) {
    // With one item there is nothing to shift, and clamp must not get an upper bound below 0.
    if (caret_ >= from && items_.Count() > 1) {
        caret_ = std::clamp(caret_ + by, 0, items_.Count() - 1);
    }
}

int ListBox::AddString(const std::string& text) {
    int index = items_.Add(text);
    Shift(index, 1);
    return index;
}

int ListBox::InsertString(int index, const std::string& text) {
    int at = items_.Insert(index, text);
    Shift(at, 1);
    return at;
}

int ListBox::DeleteString(int index) {
    if (!items_.Delete(index)) {
        return LB_ERR;
    }
    // Starting at index + 1 leaves a caret on the deleted item in place, now on the item that
    // followed. Of 5 items with the caret at 3, deleting 1 moves it to 2; with the caret at 4,
    // deleting 4 leaves it past the end and the min below brings it to 3.
    Shift(index + 1, -1);
    caret_ = std::min(caret_, std::max(items_.Count() - 1, 0));
    return items_.Count();
}

void ListBox::ResetContent() {
    items_.Clear();
    caret_ = 0;
}

std::string ListBox::GetText(int index) const {
    return items_.Valid(index) ? items_.At(index).text : std::string();
}

std::uintptr_t ListBox::GetItemData(int index) const {
    return items_.Valid(index) ? items_.At(index).data : 0;
}

void ListBox::SetItemData(int index, std::uintptr_t data) {
    if (items_.Valid(index)) {
        items_.At(index).data = data;
    }
}

int ListBox::FindStringExact(int start, const std::string& text) const {
    return items_.FindExact(start, text);
}

int ListBox::GetCurSel() const {
    // The caret item is returned even when its selected flag is off.
    if (IsMultiple()) {
        return items_.Count() == 0 ? LB_ERR : caret_;
    }
    for (int i = 0; i < items_.Count(); ++i) {
        if (items_.At(i).selected) {
            return i;
        }
    }
    return LB_ERR;
}

int ListBox::SetCurSel(int index) {
    // An invalid index such as -1 matches no item, so it clears the selection, returns LB_ERR and
    // leaves the caret alone.
    for (int i = 0; i < items_.Count(); ++i) {
        items_.At(i).selected = i == index;
    }
    if (!items_.Valid(index)) {
        return LB_ERR;
    }
    caret_ = index;
    return index;
}

int ListBox::SetSel(int index, bool select) {
    if (index == -1) {
        for (int i = 0; i < items_.Count(); ++i) {
            items_.At(i).selected = select;
        }
        return 0;
    }
    if (!items_.Valid(index)) {
        return LB_ERR;
    }
    items_.At(index).selected = select;
    return 0;
}

bool ListBox::GetSel(int index) const {
    return items_.Valid(index) && items_.At(index).selected;
}

int ListBox::GetSelCount() const {
    return static_cast<int>(GetSelItems().size());
}

std::vector<int> ListBox::GetSelItems() const {
    std::vector<int> rows;
    for (int i = 0; i < items_.Count(); ++i) {
        if (items_.At(i).selected) {
            rows.push_back(i);
        }
    }
    return rows;
}

void ListBox::SetCaretIndex(int index) {
    if (items_.Valid(index)) {
        caret_ = index;
    }
}

bool ListBox::UserSelect(const std::vector<int>& rows) {
    if (!UserCanAct() || rows.empty() || (!IsMultiple() && rows.size() > 1)) {
        return false;
    }
    // Every row is checked before anything changes, so a bad one leaves the old selection intact.
    for (int row : rows) {
        if (!items_.Valid(row)) {
            return false;
        }
    }
    SetSel(-1, false);
    for (int row : rows) {
        items_.At(row).selected = true;
    }
    caret_ = rows.back();
    // Sent last, so a handler reads the new selection and caret.
    NotifyCommand(LBN_SELCHANGE);
    return true;
}

}  // namespace qm::platform
