#include "platform/win/ListView.h"

#include <algorithm>

#include "platform/win/Styles.h"

namespace qm::platform {

ListView::ListView(int id, DWORD style) : Control(kClassName, id, "", style) {}

int ListView::InsertColumn(int index, const std::string& heading, int format, int width) {
    // An index out of range appends, so callers should use the returned position.
    if (index < 0 || index > GetColumnCount()) {
        index = GetColumnCount();
    }
    columns_.insert(columns_.begin() + index, Column{heading, format, width});
    return index;
}

bool ListView::DeleteColumn(int index) {
    if (index < 0 || index >= GetColumnCount()) {
        return false;
    }
    columns_.erase(columns_.begin() + index);
    for (auto& row : rows_) {
        // A row has only the cells filled so far, so a short one may hold nothing at this column.
        if (static_cast<std::size_t>(index) < row.cells.size()) {
            row.cells.erase(row.cells.begin() + index);
        }
    }
    return true;
}

std::string ListView::GetColumnText(int index) const {
    return index >= 0 && index < GetColumnCount()
               ? columns_[static_cast<std::size_t>(index)].heading
               : std::string();
}

int ListView::GetColumnWidth(int index) const {
    return index >= 0 && index < GetColumnCount() ? columns_[static_cast<std::size_t>(index)].width
                                                  : 0;
}

bool ListView::SetColumnWidth(int index, int width) {
    if (index < 0 || index >= GetColumnCount()) {
        return false;
    }
    Column& column = columns_[static_cast<std::size_t>(index)];
    column.fits = width == LVSCW_AUTOSIZE_USEHEADER;
    if (!column.fits) {
        column.width = width;
    }
    return true;
}

bool ListView::FitsText(int index) const {
    return index >= 0 && index < GetColumnCount() && columns_[static_cast<std::size_t>(index)].fits;
}

bool ListView::SetFittedWidth(int index, int width) {
    if (!FitsText(index)) {
        return false;
    }
    columns_[static_cast<std::size_t>(index)].width = std::max(width, 0);
    return true;
}

int ListView::InsertItem(int index, const std::string& text) {
    if (index < 0 || index > GetItemCount()) {
        index = GetItemCount();
    }
    rows_.insert(rows_.begin() + index, Row{{text}});
    return index;
}

bool ListView::SetItemText(int row, int column, const std::string& text) {
    if (!Valid(row) || column < 0) {
        return false;
    }
    auto& cells = rows_[static_cast<std::size_t>(row)].cells;
    // Grows a short row up to the column: with 1 cell, setting column 3 resizes to 4 and leaves
    // cells 1 and 2 empty.
    if (cells.size() <= static_cast<std::size_t>(column)) {
        cells.resize(static_cast<std::size_t>(column) + 1);
    }
    cells[static_cast<std::size_t>(column)] = text;
    return true;
}

std::string ListView::GetItemText(int row, int column) const {
    if (!Valid(row) || column < 0) {
        return {};
    }
    const auto& cells = rows_[static_cast<std::size_t>(row)].cells;
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                           : std::string();
}

bool ListView::DeleteAllItems() {
    rows_.clear();
    return true;
}

bool ListView::SetItemData(int row, std::uintptr_t data) {
    if (!Valid(row)) {
        return false;
    }
    rows_[static_cast<std::size_t>(row)].data = data;
    return true;
}

std::uintptr_t ListView::GetItemData(int row) const {
    // A result of 0 means either no such row or data never set.
    return Valid(row) ? rows_[static_cast<std::size_t>(row)].data : 0;
}

bool ListView::SetSelected(int row, bool selected) {
    if (!Valid(row)) {
        return false;
    }
    // Only turning a row on clears the others. The loop may clear the row itself as well, so its
    // flag has to be set afterwards.
    if (selected && (State().style & LVS_SINGLESEL) != 0) {
        for (auto& other : rows_) {
            other.selected = false;
        }
    }
    rows_[static_cast<std::size_t>(row)].selected = selected;
    return true;
}

bool ListView::IsSelected(int row) const {
    return Valid(row) && rows_[static_cast<std::size_t>(row)].selected;
}

int ListView::GetSelectedCount() const {
    return static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](const Row& row) { return row.selected; }));
}

int ListView::GetNextSelected(int after) const {
    // The scan does not wrap round, which is what ends the loop in GetSelectedRows. Any value of
    // after below -1 also starts at row 0.
    for (int row = std::max(after + 1, 0); row < GetItemCount(); ++row) {
        if (IsSelected(row)) {
            return row;
        }
    }
    return -1;
}

std::vector<int> ListView::GetSelectedRows() const {
    std::vector<int> rows;
    for (int row = GetNextSelected(-1); row >= 0; row = GetNextSelected(row)) {
        rows.push_back(row);
    }
    return rows;
}

void ListView::ChangeState(int row, bool selected) {
    // The row must already be valid, since IsSelected answers false for a bad one and selecting it
    // would then index outside rows_. A row already in the wanted state returns here and sends
    // nothing.
    if (IsSelected(row) == selected) {
        return;
    }
    rows_[static_cast<std::size_t>(row)].selected = selected;
    NMLISTVIEW change;
    change.iItem = row;
    change.uChanged = LVIF_STATE;
    // Old and new state hold opposite values of the one flag, so a handler can tell selecting from
    // deselecting.
    change.uOldState = selected ? 0 : LVIS_SELECTED;
    change.uNewState = selected ? LVIS_SELECTED : 0;
    NotifyParent(change.hdr, LVN_ITEMCHANGED);
}

bool ListView::UserSelect(const std::vector<int>& rows) {
    // An empty list of rows is accepted and clears the selection.
    if (!UserCanAct() || ((State().style & LVS_SINGLESEL) != 0 && rows.size() > 1)) {
        return false;
    }
    for (int row : rows) {
        if (!Valid(row)) {
            return false;
        }
    }
    // Deselecting comes first, so the old row is off before the new one is reported. With 1 and 2
    // selected, asking for 2 and 4 sends one change for 1 and one for 4; a row listed twice is
    // reported once at most.
    for (int row = 0; row < GetItemCount(); ++row) {
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
            ChangeState(row, false);
        }
    }
    for (int row : rows) {
        ChangeState(row, true);
    }
    return true;
}

bool ListView::UserResizeColumn(int index, int width) {
    if (!UserCanAct() || index < 0 || index >= GetColumnCount()) {
        return false;
    }
    width = std::max(width, 0);
    columns_[static_cast<std::size_t>(index)].width = width;
    columns_[static_cast<std::size_t>(index)].fits = false;  // the user chose
    NMHEADER header;
    header.iItem = index;
    header.cxy = width;
    NotifyParent(header.hdr, HDN_ENDTRACK);
    return true;
}

bool ListView::UserClickColumn(int index) {
    if (!UserCanAct() || index < 0 || index >= GetColumnCount()) {
        return false;
    }
    NMLISTVIEW click;
    click.iSubItem = index;
    NotifyParent(click.hdr, LVN_COLUMNCLICK);
    return true;
}

}  // namespace qm::platform
