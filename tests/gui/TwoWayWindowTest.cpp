/*
 * Checks that the stored settings of the Find/Copy dialog reach the real window, and that a moved
 * frame finds its way back into them. The first test moves the frame, ends the dialog and opens
 * another on the same store, which has to appear at the same place. The second stores a font as
 * text and reads the font of the text control and of a button from the widgets.
 */
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <cmath>
#include <string>

#include "GtkInput.h"
#include "GuiDriver.h"
#include "TwoWayFixture.h"
#include "UserHands.h"
#include "options/settings/SettingKeys.h"
#include "platform/win/Geometry.h"
#include "platform/win/UserInput.h"
#include "stlview/findcopy/CFindCopyDlg.h"

namespace qm::gui::test {
namespace {

using namespace platform;
using enum stlview::CFindCopyDlg::ControlId;

using TwoWayWindowTest = TwoWayFixture;

// The window manager moves a frame the user drags by its title: GTK moves
// the X window and hears where it went.
void MoveFrame(wxWindow* frame, int x, int y) {
    auto move = Gtk<void (*)(void*, int, int)>("gtk_window_move");
    // Leaves MoveFrame before a null function is called. The test itself goes on, and its next
    // condition then waits for a move that was never made.
    ASSERT_NE(move, nullptr);
    move(frame->GetHandle(), x, y);
}

TEST_F(TwoWayWindowTest, AFrameTheUserMovesIsStoredAndOpensThereNextTime) {
    int result = 0;
    // Declared outside the block, since it is compared after the first dialog is gone.
    POINT kept;
    {
        // The block destroys the first dialog before the second is built, so the place can reach
        // the second one only through what was stored.
        stlview::CFindCopyDlg dialog(HWND(), store_.get());
        dialog.AddLine("text");
        Script script;
        script.Do("open Find/Copy", [&] { result = dialog.DoModal(); })
            .Then(
                "the dialog is on the screen", [&] { return OnScreen(dialog.Handle()); },
                [&] { MoveFrame(Widget(dialog.Handle()), 300, 250); })
            .Then(
                "the model's window is where the frame went",
                [&] {
                    RECT rect;
                    // Both sides are asked: the widget for where the frame is, and the model for
                    // the rectangle it keeps. The dialog is closed only when both say 300, 250.
                    return GetWindowRect(dialog.Handle(), rect) && Widget(dialog.Handle()) &&
                           Widget(dialog.Handle())->GetPosition() == wxPoint(300, 250) &&
                           rect.left == 300 && rect.top == 250;
                },
                [&] { ClickButton(Widget(dialog.GetDlgItem(IDCANCEL))); })
            .Then("the dialog ended", [&] { return result != 0; });
        ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
        kept = POINT{dialog.Placement().left, dialog.Placement().top};
    }
    EXPECT_EQ(kept, (POINT{300, 250}));
    // The stored placement places the real window of the next dialog.
    stlview::CFindCopyDlg again(HWND(), store_.get());
    again.AddLine("text");
    // Still holds the first dialog's nonzero result, which would satisfy the last step's condition
    // before the second dialog has ended.
    result = 0;
    Script script;
    script.Do("open Find/Copy again", [&] { result = again.DoModal(); })
        .Then(
            "the frame is at the stored place",
            [&] {
                return OnScreen(again.Handle()) &&
                       Widget(again.Handle())->GetPosition() == wxPoint(300, 250);
            },
            [&] {
                EXPECT_EQ(Widget(again.Handle())->GetPosition(), wxPoint(300, 250));
                ClickButton(Widget(again.GetDlgItem(IDCANCEL)));
            })
        .Then("the dialog ended", [&] { return result != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

TEST_F(TwoWayWindowTest, AStoredFontIsTheOneTheTextIsDrawnIn) {
    // The fields follow the order of a LOGFONT: the height -24 comes first, the weight 700 fifth
    // and the italic flag 1 sixth, with the face name near the end. A negative height is the
    // height of the characters in pixels.
    store_->SetString(options::Keys::kFindFont, "-24,0,0,0,700,1,0,0,0,0,0,0,0,Courier New,255");
    stlview::CFindCopyDlg dialog(HWND(), store_.get());
    dialog.AddLine("text");
    int result = 0;
    Script script;
    script.Do("open Find/Copy", [&] { result = dialog.DoModal(); })
        .Then(
            "the text is on the screen",
            [&] {
                return OnScreen(dialog.Handle()) &&
                       Widget<wxTextCtrl>(dialog.GetDlgItem(kText)) != nullptr;
            },
            [&] {
                const wxFont font = Widget<wxTextCtrl>(dialog.GetDlgItem(kText))->GetFont();
                EXPECT_EQ(font.GetFaceName(), "Courier New");
                // A point is 1/72 inch, so 24 pixels at 96 to the inch are 24 * 72 / 96 = 18
                // points.
                EXPECT_NEAR(font.GetFractionalPointSize(), 18.0, 0.01);  // 24 px at 96 dpi
                EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
                EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
                // The other controls keep the dialog's font.
                const wxFont button = Widget(dialog.GetDlgItem(IDOK))->GetFont();
                // The button shows that the stored font went to the text control alone and not to
                // the whole dialog.
                EXPECT_NE(button.GetFaceName(), "Courier New");
                EXPECT_EQ(button.GetWeight(), wxFONTWEIGHT_NORMAL);
                ClickButton(Widget(dialog.GetDlgItem(IDCANCEL)));
            })
        .Then("the dialog ended", [&] { return result != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

}  // namespace
}  // namespace qm::gui::test
