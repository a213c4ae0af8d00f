/*
 * Opens a dialog with a two-column list on the screen and checks that the model's ListView and the
 * wxListCtrl agree on selection, column widths and heading clicks. ListDialog fills the list and
 * records its notifications, and the fixture turns rows and headings into screen points for the
 * mouse. The first test is one chain in which each step builds on the selection or width left by
 * the one before; the second opens the dialog once with fitted and once with stored widths. Model
 * widths and widget widths are in different pixels, so they are compared through a scale.
 */
#include <gtest/gtest.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GuiDriver.h"
#include "TwoWayFixture.h"
#include "UserHands.h"
#include "platform/win/Dialog.h"
#include "platform/win/ListView.h"
#include "platform/win/UserInput.h"
#include "platform/wx/ContainerPeer.h"

namespace qm::gui::test {
namespace {

using namespace platform;

constexpr int kList = 261;  // the viewer's list on its template

// The viewer's template with three rows, recording the list's notifications.
class ListDialog : public Dialog {
public:
    // `fit`: the columns fit their texts (no width stored), with paths as
    // long as a map's.
    explicit ListDialog(bool fit = false) : Dialog(105), fit_(fit) {}
    // The column of each heading click, in the order they came.
    std::vector<int> clickedColumns;
    std::vector<std::pair<int, int>> resized;  // column, width
    // Counts the LVN_ITEMCHANGED notices; how many a click gives is left open, and the test asks
    // only for more than none.
    int changes = 0;

protected:
    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        auto* list = Item<ListView>(kList);
        list->InsertColumn(0, "Variable Path", LVCFMT_LEFT, 100);
        list->InsertColumn(1, "Variable values", LVCFMT_LEFT, 200);
        // Row 1 reads "( Element 1 )" with the value "10", or "( Element 1 ).second.first" when
        // the columns are to fit, which gives the first column a long text to make room for.
        for (int i = 0; i < 3; ++i) {
            list->InsertItem(i,
                             "( Element " + std::to_string(i) + (fit_ ? " ).second.first" : " )"));
            list->SetItemText(i, 1, std::to_string(i * 10));
        }
        // Done after the rows are in. The request to fit the texts and the heading takes the place
        // of the widths 100 and 200 given when the columns were inserted.
        if (fit_) {
            list->SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
            list->SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
        }
        return true;
    }
    bool OnNotify(int id, NMHDR& header, LRESULT& result) override {
        if (id != kList) {
            return Dialog::OnNotify(id, header, result);
        }
        // NMLISTVIEW and NMHEADER both begin with an NMHDR, so the code in the header tells which
        // of them it belongs to. Each cast is right only under its own code.
        if (header.code == LVN_COLUMNCLICK) {
            clickedColumns.push_back(reinterpret_cast<NMLISTVIEW&>(header).iSubItem);
        } else if (header.code == HDN_ENDTRACK) {
            auto& track = reinterpret_cast<NMHEADER&>(header);
            resized.emplace_back(track.iItem, track.cxy);
        } else if (header.code == LVN_ITEMCHANGED) {
            ++changes;
        }
        // The list's notifications all end here, recorded or not; those of other controls went to
        // the base class above.
        return true;
    }

private:
    bool fit_;
};

class TwoWayListTest : public TwoWayFixture {
protected:
    wxListCtrl* List(ListDialog& dialog) const {
        return Widget<wxListCtrl>(dialog.GetDlgItem(kList));
    }
    // The middle of a row's first cell on the screen.
    static wxPoint RowAt(wxListCtrl* list, int row) {
        // GetItemRect answers in the list's client coordinates, so the point has to be converted
        // before the mouse can use it.
        wxRect rect;
        list->GetItemRect(row, rect);
        return list->ClientToScreen(wxPoint(rect.x + 20, rect.y + rect.height / 2));
    }
    // A point in the header, `x` pixels from the list's left edge.
    static wxPoint HeaderAt(wxListCtrl* list, int x) {
        // The first row begins where the heading ends, so half of its top is the heading's middle.
        // This needs at least one row, and a list that is not scrolled down.
        wxRect first;
        list->GetItemRect(0, first);
        return list->ClientToScreen(wxPoint(x, first.y / 2));
    }
    ListView* Model(ListDialog& dialog) const { return dialog.Item<ListView>(kList); }
    // wx pixels a model pixel in the dialog.
    double ScaleOf(ListDialog& dialog) const {
        // Falls back to 1.0 while the dialog has no widget, so a condition may call this at any
        // time.
        wxWindow* shown = Widget(dialog.Handle());
        return shown != nullptr ? wx::ScaleFor(*shown).x : 1.0;
    }
    // Every column's width in the model and on the screen.
    std::vector<std::pair<int, int>> Widths(ListDialog& dialog) const {
        std::vector<std::pair<int, int>> widths;
        // Both pointers are tested before the column count is read, so the result is empty until
        // the dialog is open. The caller waits for two entries before it indexes them.
        for (int c = 0; Model(dialog) && List(dialog) && c < List(dialog)->GetColumnCount(); ++c) {
            widths.emplace_back(Model(dialog)->GetColumnWidth(c), List(dialog)->GetColumnWidth(c));
        }
        return widths;
    }
};

// The order of the steps matters: the Ctrl click adds to the row picked by the plain click, the
// Shift click extends that selection, and the heading click uses the width that the drag has left.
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
                // Row 1 lies between the two rows already selected, so all three are selected
                // after the Shift click.
                return Model(dialog) != nullptr &&
                       Model(dialog)->GetSelectedRows() == (std::vector<int>{0, 1, 2});
            },
            [&] {
                EXPECT_GT(dialog.changes, 0);
                wxListCtrl* list = List(dialog);
                // The shown width of a column that is 100 wide in the model, which later gives the
                // scale. The drag takes hold of the column's last pixel, at widthBefore - 1, and
                // ends 150 pixels to the right of it.
                widthBefore = list->GetColumnWidth(0);
                // The first column's right edge dragged 150 pixels to the right.
                Drag(HeaderAt(list, widthBefore - 1), HeaderAt(list, widthBefore + 149));
            })
        .Then(
            "the model has the dragged width",
            [&] {
                // With 150 pixels shown for the model's 100 the scale is 1.5, and a column dragged
                // to 300 on the screen has to be 200 in the model. The 1.5 pixels allowed take up
                // the rounding between the two.
                const double scale = widthBefore / 100.0;  // wx pixels a model pixel
                return !dialog.resized.empty() && List(dialog) != nullptr &&
                       Model(dialog) != nullptr &&
                       std::abs(Model(dialog)->GetColumnWidth(0) -
                                List(dialog)->GetColumnWidth(0) / scale) < 1.5;
            },
            [&] {
                const int shown = List(dialog)->GetColumnWidth(0);
                // Asks for 100 of the 150 dragged pixels, which leaves room for where the drag
                // takes hold and ends.
                EXPECT_GT(shown, widthBefore + 100);
                // One drag has to arrive as one HDN_ENDTRACK, for column 0, with the width that
                // the model then reports.
                ASSERT_EQ(dialog.resized.size(), 1u);
                EXPECT_EQ(dialog.resized[0].first, 0);
                const double scale = widthBefore / 100.0;  // wx pixels a model pixel
                EXPECT_NEAR(Model(dialog)->GetColumnWidth(0), shown / scale, 1.5);
                EXPECT_EQ(dialog.resized[0].second, Model(dialog)->GetColumnWidth(0));
                // The drag changes the first column alone in the model; the click below then lands
                // 30 pixels inside the second one.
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

// A column with no stored width fits its texts, and the model hears the
// fitted width; a stored width is drawn as it is. Either way the last
// column reaches the list's right edge: no empty heading past it.
TEST_F(TwoWayListTest, ColumnsFitTheirTextsOrKeepTheirWidthsAndFillTheList) {
    // Each round builds its own dialog and script, so no width is carried over from the fitted
    // case to the stored one.
    for (const bool fit : {true, false}) {
        SCOPED_TRACE(fit ? "no width stored" : "widths stored");
        ListDialog dialog(fit);
        int result = 0;
        Script script;
        script.Do("open the dialog", [&] { result = dialog.DoModal(); })
            .Then(
                "the rows are on the screen",
                [&] {
                    return OnScreen(dialog.Handle()) && List(dialog) &&
                           List(dialog)->GetItemCount() == 3 && Widths(dialog).size() == 2;
                },
                [&] { Settle(); })
            .Then(
                "the model and the widget agree on the widths",
                [&] {
                    // A stored width is drawn at once; a fitted one once
                    // the texts are measured.
                    const double scale = ScaleOf(dialog);
                    for (const auto& [model, shown] : Widths(dialog)) {
                        // Only fitted widths are waited for. With stored ones the last column may
                        // be drawn wider than the model's width to fill the list, so this
                        // comparison need not ever hold there.
                        if (fit && std::abs(model - shown / scale) > 1.0) {
                            return false;
                        }
                    }
                    return true;
                },
                [&] {
                    wxListCtrl* list = List(dialog);
                    const double scale = ScaleOf(dialog);
                    const std::vector<std::pair<int, int>> widths = Widths(dialog);
                    // The last column ends at the list's right edge.
                    EXPECT_EQ(widths[0].second + widths[1].second, list->GetClientSize().x);
                    if (fit) {
                        // Each text with room beside it (the list shortens a
                        // cut text with "...").
                        for (int c = 0; c < 2; ++c) {
                            wxListItem heading;
                            // The mask names what GetColumn is to fill in; here that is the
                            // heading's text.
                            heading.SetMask(wxLIST_MASK_TEXT);
                            list->GetColumn(c, heading);
                            int widest = list->GetTextExtent(heading.GetText()).x;
                            for (int row = 0; row < 3; ++row) {
                                // The widest of the heading and the three cells, in the widget's
                                // pixels like the shown width it is compared with.
                                widest = std::max(widest,
                                                  list->GetTextExtent(list->GetItemText(row, c)).x);
                            }
                            // The 12 pixels are the room asked for beside the widest text.
                            EXPECT_GE(widths[static_cast<std::size_t>(c)].second, widest + 12)
                                << "column " << c;
                        }
                        EXPECT_NEAR(widths[0].first, widths[0].second / scale, 1.0);
                        EXPECT_NEAR(widths[1].first, widths[1].second / scale, 1.0);
                        EXPECT_TRUE(Model(dialog)->FitsText(0));
                    } else {
                        EXPECT_EQ(widths[0].first, 100);
                        // The first column is drawn at exactly its scaled width, so 100 at a scale
                        // of 1.5 is 150 pixels. The second may only be wider than its 200 scaled,
                        // because it also takes what is left of the list.
                        EXPECT_EQ(widths[0].second, std::lround(100 * scale));
                        EXPECT_EQ(widths[1].first, 200);
                        EXPECT_GE(widths[1].second, std::lround(200 * scale));
                    }
                    ClickButton(Widget(dialog.GetDlgItem(IDCANCEL)));
                })
            .Then("the dialog ended", [&] { return result != 0; });
        ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    }
}

}  // namespace
}  // namespace qm::gui::test
