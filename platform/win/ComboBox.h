#pragma once

#include "platform/win/Control.h"
#include "platform/win/ItemList.h"

namespace qm::platform {

// An editable drop-down (CBS_DROPDOWN) or a drop-down list
// (CBS_DROPDOWNLIST), sorted (CBS_SORT) or not. The window text is the
// text in its edit field; a drop-down list shows the selected item.
class ComboBox : public Control {
public:
    static constexpr const char* kClassName = "ComboBox";

    ComboBox(int id, std::string text, DWORD style);

    bool IsDropDownList() const;
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return items_.Count(); }
    std::string GetLBText(int index) const;
    std::uintptr_t GetItemData(int index) const;
    void SetItemData(int index, std::uintptr_t data);
    int FindStringExact(int start, const std::string& text) const;
    // -1 clears the selection and the edit text.
    int SetCurSel(int index);
    int GetCurSel() const { return curSel_; }
    // Selects the first item that begins with `text`; CB_ERR when none.
    int SelectString(int start, const std::string& text);
    void LimitText(std::size_t limit) { limit_ = limit; }
    std::size_t Limit() const { return limit_; }

    // The user picks item `index` from the list: CBN_SELCHANGE.
    bool UserSelect(int index);
    // The user types into the edit field (drop-down only): CBN_EDITCHANGE.
    bool UserType(const std::string& text);

private:
    ItemList items_;
    int curSel_ = CB_ERR;
    std::size_t limit_ = 0;
};

}  // namespace qm::platform
