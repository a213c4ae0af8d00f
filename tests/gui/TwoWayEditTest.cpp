/*
 * Drives the Find/Copy dialog on the screen and checks that the model's Edit and the wxTextCtrl
 * that shows it stay in step in both directions. A dragged selection, a clicked caret and the
 * wheel go from the widget to the model, while the match and the scroll of Find Next go from the
 * model to the widget. DoModal is called from the script's first step and sets result only when it
 * returns, so the steps after it work on the open dialog and the last one waits for a nonzero
 * result.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "GtkInput.h"
#include "GuiDriver.h"
#include "TwoWayFixture.h"
#include "UserHands.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Edit.h"
#include "platform/win/UserInput.h"
#include "stlview/findcopy/CFindCopyDlg.h"

namespace qm::gui::test {
namespace {

using namespace platform;
using enum stlview::CFindCopyDlg::ControlId;

class TwoWayEditTest : public TwoWayFixture {
protected:
    Edit* Text(stlview::CFindCopyDlg& dialog) const { return dialog.Item<Edit>(kText); }
    wxTextCtrl* TextWidget(stlview::CFindCopyDlg& dialog) const {
        return Widget<wxTextCtrl>(dialog.GetDlgItem(kText));
    }
    // The lines of the text in view in the widget, the first and the last.
    static std::pair<long, long> ShownLines(wxTextCtrl* text) {
        // HitTest turns a point into a text position and PositionToXY turns that into a line
        // counted from 0. The second point uses the height less one, the last pixel row inside the
        // client area.
        long first = 0;
        long last = 0;
        long column = 0;
        long line[2] = {-1, -1};
        text->HitTest(wxPoint(0, 0), &first);
        text->HitTest(wxPoint(0, text->GetClientSize().y - 1), &last);
        text->PositionToXY(first, &column, &line[0]);
        text->PositionToXY(last, &column, &line[1]);
        return {line[0], line[1]};
    }
    // The line the model's edit last scrolled to.
    static long ModelLine(Edit* edit) {
        const std::string& text = edit->Text();
        const auto to = static_cast<std::size_t>(edit->ScrolledTo());
        return std::count(text.begin(), text.begin() + static_cast<long>(to), '\n');
    }
    // The widget's selection as the model counts it (the text is ASCII).
    static std::string ShownSelection(wxTextCtrl* text) {
        // A missing widget counts as no selection, so a step that waits for selected text goes on
        // waiting.
        return text != nullptr ? std::string(text->GetStringSelection().utf8_str()) : std::string();
    }
};

TEST_F(TwoWayEditTest, ASelectionDraggedInTheTextIsWhatOkCopies) {
    stlview::CFindCopyDlg dialog(HWND(), store_.get());
    dialog.AddLine("first line of the values");
    dialog.AddLine("second line");
    // A known text goes in first. The dragged text is a piece of the first line, which "before" is
    // not, so the comparison at the end holds only if OK has replaced it.
    SetClipboardText("before");
    int result = 0;
    // Kept outside the steps because the clipboard is compared with it after the dialog has ended.
    std::string dragged;
    Script script;
    script.Do("open Find/Copy", [&] { result = dialog.DoModal(); })
        .Then(
            "the text is on the screen",
            [&] { return OnScreen(dialog.Handle()) && TextWidget(dialog) != nullptr; },
            [&] {
                wxTextCtrl* text = TextWidget(dialog);
                // From the first character into the middle of the first line.
                Drag(On(text, wxPoint(4, 8)), On(text, wxPoint(text->GetSize().x / 3, 8)));
            })
        .Then(
            "the widget shows a selection and the model has it",
            [&] {
                // Read again at each check, so it ends as the text that the widget and the model
                // agreed on.
                dragged = ShownSelection(TextWidget(dialog));
                return !dragged.empty() && Text(dialog) != nullptr &&
                       Text(dialog)->SelectedText() == dragged;
            },
            [&] {
                // How many characters the drag covers depends on the font and the width, so the
                // test asks only for some piece of the first line.
                EXPECT_NE(std::string("first line of the values").find(dragged), std::string::npos);
                ClickButton(Widget(dialog.GetDlgItem(IDOK)));
            })
        .Then("the dialog ended", [&] { return result != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(GetClipboardText(), dragged);
}

// Both matches are checked by their positions in the widget, which tells the second "beta" from
// the first although the selected text is the same.
TEST_F(TwoWayEditTest, FindNextSelectsEachMatchInTheWidget) {
    stlview::CFindCopyDlg dialog(HWND(), store_.get());
    dialog.AddLine("alpha beta");
    dialog.AddLine("gamma beta delta");
    int result = 0;
    long from = -1;
    long to = -1;
    Script script;
    script.Do("open Find/Copy", [&] { result = dialog.DoModal(); })
        .Then(
            "the dialog is on the screen",
            [&] {
                return OnScreen(dialog.Handle()) &&
                       Widget<wxComboBox>(dialog.GetDlgItem(kSearchCombo)) != nullptr;
            },
            [&] { Widget<wxComboBox>(dialog.GetDlgItem(kSearchCombo))->SetValue("beta"); })
        .Then(
            "the search text reached the model",
            [&] { return GetWindowText(dialog.GetDlgItem(kSearchCombo)) == "beta"; },
            [&] { ClickButton(Widget(dialog.GetDlgItem(kFindNext))); })
        .Then(
            "the first match is selected in the widget",
            [&] {
                // The comma runs GetSelection first, which fills from and to, and only then
                // compares them. "alpha " takes positions 0 to 5, so the first "beta" runs from 6
                // up to 10.
                return TextWidget(dialog) != nullptr &&
                       (TextWidget(dialog)->GetSelection(&from, &to), from == 6 && to == 10);
            },
            [&] { ClickButton(Widget(dialog.GetDlgItem(kFindNext))); })
        .Then(
            "the second press selects the next match",
            [&] {
                // The second "beta" follows the six characters of "gamma ", so 18 puts the start
                // of its line at 12. The first line's text ends at 10, which leaves two positions
                // for the line break.
                return TextWidget(dialog) != nullptr &&
                       (TextWidget(dialog)->GetSelection(&from, &to), from == 18 && to == 22);
            },
            [&] {
                EXPECT_EQ(backend_->OpenMessageBox(), nullptr);  // no "Nothing found!"
                EXPECT_EQ(ShownSelection(TextWidget(dialog)), "beta");
                ClickButton(Widget(dialog.GetDlgItem(IDCANCEL)));
            })
        .Then("the dialog ended", [&] { return result != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    EXPECT_EQ(result, IDCANCEL);
}

// A click in the widget has to move the model's caret as well, so the model is asked for its
// selection and not the widget.
TEST_F(TwoWayEditTest, TheCaretTheUserPutsIsWhereTheModelSearchesUpFrom) {
    stlview::CFindCopyDlg dialog(HWND(), store_.get());
    dialog.AddLine("beta one beta two beta three");
    int result = 0;
    Script script;
    script.Do("open Find/Copy", [&] { result = dialog.DoModal(); })
        .Then(
            "the text is on the screen",
            [&] { return OnScreen(dialog.Handle()) && TextWidget(dialog) != nullptr; },
            [&] {
                wxTextCtrl* text = TextWidget(dialog);
                ClickAt(On(text, wxPoint(text->GetSize().x - 8, 8)));  // past the line's end
            })
        .Then(
            "the model's caret is at the line's end",
            [&] {
                Edit* edit = Text(dialog);
                // Equal ends mean a caret and no selection. The line has 28 characters, so 26 or
                // more is its end with two positions of slack, and a caret still at the start does
                // not pass.
                return edit != nullptr && edit->SelStart() == edit->SelEnd() &&
                       edit->SelEnd() >= 26;
            },
            [&] { ClickButton(Widget(dialog.GetDlgItem(IDCANCEL))); })
        .Then("the dialog ended", [&] { return result != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

// Follows one scroll position through three changes: the wheel down, a search that jumps to a far
// line, and the wheel up again. After each change both sides are compared, so a scroll that
// reaches only one of them leaves the script waiting.
TEST_F(TwoWayEditTest, TheWheelsScrollReachesTheModelAndTheModelsScrollsTheWidget) {
    stlview::CFindCopyDlg dialog(HWND(), store_.get());
    for (int i = 0; i < 200; ++i) {
        dialog.AddLine("line " + std::to_string(i));
    }
    int result = 0;
    long wheeled = 0;
    // Works out the point anew at each call, since the text widget exists only once the dialog is
    // open.
    auto middle = [&] {
        wxTextCtrl* text = TextWidget(dialog);
        return On(text, wxPoint(text->GetSize().x / 2, text->GetSize().y / 2));
    };
    Script script;
    script.Do("open Find/Copy", [&] { result = dialog.DoModal(); })
        .Then(
            "the text is on the screen from its first line",
            [&] {
                return OnScreen(dialog.Handle()) && TextWidget(dialog) != nullptr &&
                       ShownLines(TextWidget(dialog)).first == 0;
            },
            [&] {
                Settle();
                // A positive count turns the wheel down and a negative one up, as the conditions
                // after the two calls show.
                EXPECT_TRUE(WheelAt(middle(), 3));
            })
        .Then(
            "the wheel scrolled the widget, and the model has its first line",
            [&] {
                // A first line above 0 shows that the widget moved, and the equality shows that
                // the model followed it.
                return TextWidget(dialog) != nullptr && Text(dialog) != nullptr &&
                       ShownLines(TextWidget(dialog)).first > 0 &&
                       ModelLine(Text(dialog)) == ShownLines(TextWidget(dialog)).first;
            },
            [&] {
                // Remembered so that the search can be shown to have scrolled further down than
                // the wheel did.
                wheeled = ShownLines(TextWidget(dialog)).first;
                Widget<wxComboBox>(dialog.GetDlgItem(kSearchCombo))->SetValue("line 150");
            })
        .Then(
            "the search text reached the model",
            [&] { return GetWindowText(dialog.GetDlgItem(kSearchCombo)) == "line 150"; },
            [&] { ClickButton(Widget(dialog.GetDlgItem(kFindNext))); })
        .Then(
            "the model scrolled to the match, and the widget shows its line",
            [&] {
                if (TextWidget(dialog) == nullptr || Text(dialog) == nullptr) {
                    return false;
                }
                const auto [first, last] = ShownLines(TextWidget(dialog));
                return ModelLine(Text(dialog)) == 150 && first <= 150 && 150 <= last;
            },
            [&] {
                EXPECT_GT(ShownLines(TextWidget(dialog)).first, wheeled);
                EXPECT_TRUE(WheelAt(middle(), -2));
            })
        .Then(
            "the wheel back up reached the model too",
            [&] {
                // The widget's first line may be above 150 even before the wheel turns, as the
                // match can sit lower in the view. The model stood at 150, so the equality with a
                // line below that number is what proves it heard the wheel.
                return TextWidget(dialog) != nullptr && Text(dialog) != nullptr &&
                       ShownLines(TextWidget(dialog)).first < 150 &&
                       ModelLine(Text(dialog)) == ShownLines(TextWidget(dialog)).first;
            },
            [&] { ClickButton(Widget(dialog.GetDlgItem(IDCANCEL))); })
        .Then("the dialog ended", [&] { return result != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

}  // namespace
}  // namespace qm::gui::test
