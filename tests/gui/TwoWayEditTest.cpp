#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <string>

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
    // The widget's selection as the model counts it (the text is ASCII).
    static std::string ShownSelection(wxTextCtrl* text) {
        return text != nullptr ? std::string(text->GetStringSelection().utf8_str()) : std::string();
    }
};

TEST_F(TwoWayEditTest, ASelectionDraggedInTheTextIsWhatOkCopies) {
    stlview::CFindCopyDlg dialog(HWND(), store_.get());
    dialog.AddLine("first line of the values");
    dialog.AddLine("second line");
    SetClipboardText("before");
    int result = 0;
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
                dragged = ShownSelection(TextWidget(dialog));
                return !dragged.empty() && Text(dialog) != nullptr &&
                       Text(dialog)->SelectedText() == dragged;
            },
            [&] {
                EXPECT_NE(std::string("first line of the values").find(dragged), std::string::npos);
                ClickButton(Widget(dialog.GetDlgItem(IDOK)));
            })
        .Then("the dialog ended", [&] { return result != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(GetClipboardText(), dragged);
}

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
                return TextWidget(dialog) != nullptr &&
                       (TextWidget(dialog)->GetSelection(&from, &to), from == 6 && to == 10);
            },
            [&] { ClickButton(Widget(dialog.GetDlgItem(kFindNext))); })
        .Then(
            "the second press selects the next match",
            [&] {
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
                return edit != nullptr && edit->SelStart() == edit->SelEnd() &&
                       edit->SelEnd() >= 26;
            },
            [&] { ClickButton(Widget(dialog.GetDlgItem(IDCANCEL))); })
        .Then("the dialog ended", [&] { return result != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

}  // namespace
}  // namespace qm::gui::test
