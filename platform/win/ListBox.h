#pragma once

#include <vector>

#include "platform/win/Control.h"
#include "platform/win/ItemList.h"

namespace qm::platform {

// A list box, sorted (LBS_SORT) or not, with one selection or an extended
// selection of several items (LBS_EXTENDEDSEL) and a caret item.
class ListBox : public Control {
public:
    static constexpr const char* kClassName = "ListBox";

    ListBox(int id, DWORD style);

    bool IsMultiple() const;
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return items_.Count(); }
    std::string GetText(int index) const;
    std::uintptr_t GetItemData(int index) const;
    void SetItemData(int index, std::uintptr_t data);
    int FindStringExact(int start, const std::string& text) const;

    // One selection: the selected item; several: the caret item.
    int GetCurSel() const;
    int SetCurSel(int index);
    // Several selections: item `index` (-1 every item) on or off.
    int SetSel(int index, bool select);
    bool GetSel(int index) const;
    int GetSelCount() const;
    std::vector<int> GetSelItems() const;
    int GetCaretIndex() const { return caret_; }
    void SetCaretIndex(int index);

    // The user selects exactly `rows` (the last gets the caret): LBN_SELCHANGE.
    bool UserSelect(const std::vector<int>& rows);

private:
    // Keeps the caret on its item when items above it come or go.
    void Shift(int from, int by);

    ItemList items_;
    int caret_ = 0;
};

}  // namespace qm::platform
