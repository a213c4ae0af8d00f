#include "options/pages/CShtSorting.h"

#include <algorithm>
#include <utility>

#include "engine/FindingColumn.h"
#include "platform/text/Ascii.h"
#include "platform/win/DataExchange.h"
#include "platform/win/ListBox.h"
#include "platform/win/UpDown.h"

namespace qm::options {

using namespace platform;

namespace {

// The boxes must not sort their items: row numbers are used as indexes into the vectors, so
// AddString has to append.
void Fill(ListBox* list, const std::vector<std::string>& items) {
    if (list == nullptr) {
        return;
    }
    list->ResetContent();
    for (const std::string& item : items) {
        list->AddString(item);
    }
}

}  // namespace

CShtSorting::CShtSorting(SettingsStore* store)
    : CHHPropPage(kTemplate, kHelpId), SettingsSection(Keys::kSortingPage, store) {
    useControlId = 1;
    SetCaption("Sorting");
}

// Keeps parseTime at or below showTime: a parse time of 30000 with a show time of 15000 becomes
// 15000 and 30000. Equal values stay.
void CShtSorting::SwapTimesWhenReversed() {
    if (showTime < parseTime) {
        std::swap(showTime, parseTime);
    }
}

void CShtSorting::LoadSettings() {
    if (Store() == nullptr) {
        return;
    }
    parseTime = GetInt(Keys::kParseTime);
    showTime = GetInt(Keys::kShowTime);
    if (parseTime == 0) {
        parseTime = 10000;
    }
    if (showTime == 0) {
        showTime = 20000;
    }
    SwapTimesWhenReversed();
    available = Store()->GetList(Keys::kAvailableColumns);
    chosen = Store()->GetList(Keys::kOutputColumns);
}

void CShtSorting::SaveSettings() {
    if (Store() == nullptr) {
        return;
    }
    SwapTimesWhenReversed();
    SetInt(Keys::kParseTime, parseTime);
    SetInt(Keys::kShowTime, showTime);
    // The page has no way to report a value the registry kept while its
    // window goes; the store reads it back at the next start.
    static_cast<void>(Store()->DeleteList(Keys::kOutputColumns));
    Store()->SetList(Keys::kOutputColumns, chosen);
    static_cast<void>(Store()->DeleteList(Keys::kAvailableColumns));
    Store()->SetList(Keys::kAvailableColumns, available);
}

void CShtSorting::DoDataExchange(DataExchange& dx) {
    DDX_Text(dx, kParseTimeEdit, parseTime);
    DDV_MinMaxInt(dx, parseTime, kMinTime, kMaxTime);
    DDX_Text(dx, kShowTimeEdit, showTime);
    DDV_MinMaxInt(dx, showTime, kMinTime, kMaxTime);
}

bool CShtSorting::OnInitDialog() {
    CHHPropPage::OnInitDialog();
    for (int spin : {kParseTimeSpin, kShowTimeSpin}) {
        if (auto* control = Item<UpDown>(spin)) {
            control->SetRange32(kMinTime, kMaxTime);
        }
    }
    LoadSettings();
    if (available.empty()) {
        // A fresh store, or output columns set by hand without the list of
        // the others: every column not chosen stays available to choose.
        for (int column = 0; column < 5; ++column) {
            std::string name(engine::FindingColumnName(static_cast<engine::FindingColumn>(column)));
            // Case is ignored so that a name stored in other letters still counts as chosen. If
            // two of the five names are chosen, the other three become available; if all five are,
            // the list stays empty.
            if (std::none_of(chosen.begin(), chosen.end(), [&](const std::string& item) {
                    return AsciiEqualsIgnoreCase(item, name);
                })) {
                available.push_back(std::move(name));
            }
        }
    }
    // The boxes are filled only now that both vectors are final, so they start out with matching
    // rows.
    Fill(Item<ListBox>(kChosenList), chosen);
    Fill(Item<ListBox>(kAvailableList), available);
    UpdateData(false);
    return true;
}

void CShtSorting::OnDestroy() {
    UpdateDataQuietly();  // a refused value is not stored, and no box shows as the page goes
    SaveSettings();
    CHHPropPage::OnDestroy();
}

bool CShtSorting::OnCommand(int id, unsigned code) {
    switch (id) {
        case kMoveRight:
            MoveCaret(kAvailableList, kChosenList, available, chosen);
            return true;
        case kMoveAllRight:
            // Takes the selected rows, not the whole list; kMoveRight takes only the row with the
            // caret.
            MoveSelected(kAvailableList, kChosenList, available, chosen);
            return true;
        case kMoveLeft:
            MoveCaret(kChosenList, kAvailableList, chosen, available);
            return true;
        case kMoveAllLeft:
            MoveSelected(kChosenList, kAvailableList, chosen, available);
            return true;
        case kParseTimeEdit:
            if (code == EN_CHANGE) {
                if (auto* spin = Item<UpDown>(kShowTimeSpin)) {
                    spin->SetRange32(std::clamp(parseTime, kMinTime, kMaxTime), kMaxTime);
                }
            }
            return true;
        default:
            return CHHPropPage::OnCommand(id, code);
    }
}

void CShtSorting::MoveCaret(int fromList, int toList, std::vector<std::string>& from,
                            std::vector<std::string>& to) {
    auto* source = Item<ListBox>(fromList);
    auto* target = Item<ListBox>(toList);
    if (source == nullptr || target == nullptr || source->GetCount() == 0) {
        return;
    }
    int index = source->GetCaretIndex();
    // The row must exist in the box and in the vector, since both are changed below.
    if (index < 0 || index >= source->GetCount() || index >= static_cast<int>(from.size())) {
        return;
    }
    // The text is fetched before the row is deleted; afterwards the same index would name the next
    // row.
    target->AddString(source->GetText(index));
    source->DeleteString(index);
    to.push_back(from[static_cast<std::size_t>(index)]);
    from.erase(from.begin() + index);
}

void CShtSorting::MoveSelected(int fromList, int toList, std::vector<std::string>& from,
                               std::vector<std::string>& to) {
    auto* source = Item<ListBox>(fromList);
    auto* target = Item<ListBox>(toList);
    if (source == nullptr || target == nullptr) {
        return;
    }
    std::vector<int> rows = source->GetSelItems();  // ascending
    // Copies in ascending order, so the moved items keep their relative order at the end of the
    // target. Nothing is removed yet, which keeps the row numbers valid.
    for (int row : rows) {
        if (row < static_cast<int>(from.size())) {
            target->AddString(source->GetText(row));
            to.push_back(from[static_cast<std::size_t>(row)]);
        }
    }
    // Removes from the highest row down so that the rows still to go keep their numbers. With A B
    // C D E and rows 1 and 3 selected, D goes first and then B, leaving A C E; going upward,
    // removing B would move E to row 3 and E would be lost in place of D.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (*row < static_cast<int>(from.size())) {
            source->DeleteString(*row);
            from.erase(from.begin() + *row);
        }
    }
}

}  // namespace qm::options
