#include <gtest/gtest.h>
#include <wx/listctrl.h>

#include <cmath>
#include <string>
#include <vector>

#include "GuiDriver.h"
#include "TwoWayFixture.h"
#include "UserHands.h"
#include "platform/win/Dialog.h"
#include "platform/win/ListView.h"
#include "platform/win/UserInput.h"

namespace qm::gui::test {
namespace {

using namespace platform;

constexpr int kList = 261;  // the viewer's list on its template

// The viewer's template with three rows, recording the list's notifications.
class ListDialog : public Dialog {
public:
    ListDialog() : Dialog(105) {}
    std::vector<int> clickedColumns;
    std::vector<std::pair<int, int>> resized;  // column, width
    int changes = 0;

protected:
    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        auto* list = Item<ListView>(kList);
        list->InsertColumn(0, "Variable Path", LVCFMT_LEFT, 100);
        list->InsertColumn(1, "Variable values", LVCFMT_LEFT, 200);
        for (int i = 0; i < 3; ++i) {
            list->InsertItem(i, "( Element " + std::to_string(i) + " )");
            list->SetItemText(i, 1, std::to_string(i * 10));
        }
        return true;
    }
    bool OnNotify(int id, NMHDR& header, LRESULT& result) override {
        if (id != kList) {
            return Dialog::OnNotify(id, header, result);
        }
        if (header.code == LVN_COLUMNCLICK) {
            clickedColumns.push_back(reinterpret_cast<NMLISTVIEW&>(header).iSubItem);
        } else if (header.code == HDN_ENDTRACK) {
            auto& track = reinterpret_cast<NMHEADER&>(header);
            resized.emplace_back(track.iItem, track.cxy);
        } else if (header.code == LVN_ITEMCHANGED) {
            ++changes;
        }
        return true;
    }
};

class TwoWayListTest : public TwoWayFixture {
protected:
    wxListCtrl* List(ListDialog& dialog) const {
        return Widget<wxListCtrl>(dialog.GetDlgItem(kList));
    }
    // The middle of a row's first cell on the screen.
    static wxPoint RowAt(wxListCtrl* list, int row) {
        wxRect rect;
        list->GetItemRect(row, rect);
        return list->ClientToScreen(wxPoint(rect.x + 20, rect.y + rect.height / 2));
    }
    // A point in the header, `x` pixels from the list's left edge.
    static wxPoint HeaderAt(wxListCtrl* list, int x) {
        wxRect first;
        list->GetItemRect(0, first);
        return list->ClientToScreen(wxPoint(x, first.y / 2));
    }
    ListView* Model(ListDialog& dialog) const { return dialog.Item<ListView>(kList); }
};

TEST_F(TwoWayListTest, ColumnDragsHeaderClicksAndSeveralRowsReachTheModel) {
    ListDialog dialog;
    int result = 0;
    int widthBefore = 0;
    Script script;
    script.Do("open the dialog", [&] { result = dialog.DoModal(); })
        .Then(
            "the rows are on the screen",
            [&] {
                return OnScreen(dialog.Handle()) && List(dialog) &&
                       List(dialog)->GetItemCount() == 3;
            },
            [&] {
                Settle();
                ClickAt(RowAt(List(dialog), 0));
            })
        .Then(
            "the clicked row is the model's selection",
            [&] {
                return Model(dialog) != nullptr &&
                       Model(dialog)->GetSelectedRows() == std::vector<int>{0};
            },
            [&] { ClickAt(RowAt(List(dialog), 2), wxMOD_CONTROL); })
        .Then(
            "a Ctrl click adds a row",
            [&] {
                return Model(dialog) != nullptr &&
                       Model(dialog)->GetSelectedRows() == (std::vector<int>{0, 2});
            },
            [&] { ClickAt(RowAt(List(dialog), 1), wxMOD_SHIFT); })
        .Then(
            "a Shift click selects the range",
            [&] {
                return Model(dialog) != nullptr &&
                       Model(dialog)->GetSelectedRows() == (std::vector<int>{0, 1, 2});
            },
            [&] {
                EXPECT_GT(dialog.changes, 0);
                wxListCtrl* list = List(dialog);
                widthBefore = list->GetColumnWidth(0);
                // The first column's right edge dragged 150 pixels to the right.
                Drag(HeaderAt(list, widthBefore - 1), HeaderAt(list, widthBefore + 149));
            })
        .Then(
            "the model has the dragged width",
            [&] {
                const double scale = widthBefore / 100.0;  // wx pixels a model pixel
                return !dialog.resized.empty() && List(dialog) != nullptr &&
                       Model(dialog) != nullptr &&
                       std::abs(Model(dialog)->GetColumnWidth(0) -
                                List(dialog)->GetColumnWidth(0) / scale) < 1.5;
            },
            [&] {
                const int shown = List(dialog)->GetColumnWidth(0);
                EXPECT_GT(shown, widthBefore + 100);
                ASSERT_EQ(dialog.resized.size(), 1u);
                EXPECT_EQ(dialog.resized[0].first, 0);
                const double scale = widthBefore / 100.0;  // wx pixels a model pixel
                EXPECT_NEAR(Model(dialog)->GetColumnWidth(0), shown / scale, 1.5);
                EXPECT_EQ(dialog.resized[0].second, Model(dialog)->GetColumnWidth(0));
                EXPECT_EQ(Model(dialog)->GetColumnWidth(1), 200);
                // A click on the second heading.
                ClickAt(HeaderAt(List(dialog), shown + 30));
            })
        .Then(
            "the heading's click reached the dialog",
            [&] { return dialog.clickedColumns == std::vector<int>{1}; },
            [&] { ClickButton(Widget(dialog.GetDlgItem(IDCANCEL))); })
        .Then("the dialog ended", [&] { return result != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

}  // namespace
}  // namespace qm::gui::test
