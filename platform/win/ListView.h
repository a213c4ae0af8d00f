#pragma once

#include <string>
#include <vector>

#include "platform/win/Control.h"

namespace qm::platform {

inline constexpr int LVCFMT_LEFT = 0;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVIF_STATE = 0x0008;
// A column width that asks the view to fit the column to its texts (the
// last column also to the rest of the list's width).
inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// LVN_ITEMCHANGED's record.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
};

// HDN_ENDTRACK's record: the column and its new width.
struct NMHEADER {
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    int cxy = 0;
};

// A list view in report mode: columns with widths, rows of texts with item
// data, and several selected rows unless LVS_SINGLESEL.
class ListView : public Control {
public:
    static constexpr const char* kClassName = "SysListView32";

    ListView(int id, DWORD style);

    int InsertColumn(int index, const std::string& heading, int format = LVCFMT_LEFT,
                     int width = 0);
    bool DeleteColumn(int index);
    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    std::string GetColumnText(int index) const;
    int GetColumnWidth(int index) const;
    // A width, or LVSCW_AUTOSIZE_USEHEADER: the column keeps its width
    // until a view that measures text fits it (SetFittedWidth), and fits
    // again whenever its texts change, until a width is set or dragged.
    bool SetColumnWidth(int index, int width);
    bool FitsText(int index) const;
    // The width a view fitted the column to; it goes on fitting.
    bool SetFittedWidth(int index, int width);

    int InsertItem(int index, const std::string& text);
    bool SetItemText(int row, int column, const std::string& text);
    std::string GetItemText(int row, int column) const;
    bool DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(rows_.size()); }
    bool SetItemData(int row, std::uintptr_t data);
    std::uintptr_t GetItemData(int row) const;

    bool SetSelected(int row, bool selected);
    bool IsSelected(int row) const;
    int GetSelectedCount() const;
    // The next selected row after `after` (-1: from the top), or -1.
    int GetNextSelected(int after) const;
    std::vector<int> GetSelectedRows() const;

    // The user selects exactly `rows`: LVN_ITEMCHANGED for each row that
    // changes.
    bool UserSelect(const std::vector<int>& rows);
    // The user dragged the right edge of column `index` to `width`:
    // HDN_ENDTRACK, as the header sends when the drag ends.
    bool UserResizeColumn(int index, int width);
    // A click on the heading of column `index`: LVN_COLUMNCLICK.
    bool UserClickColumn(int index);

private:
    struct Column {
        std::string heading;
        int format = LVCFMT_LEFT;
        int width = 0;
        bool fits = false;
    };
    struct Row {
        std::vector<std::string> cells;
        std::uintptr_t data = 0;
        bool selected = false;
    };
    bool Valid(int row) const { return row >= 0 && row < GetItemCount(); }
    void ChangeState(int row, bool selected);

    std::vector<Column> columns_;
    std::vector<Row> rows_;
};

}  // namespace qm::platform
