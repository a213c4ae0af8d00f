/*
 * Works the option sheet on the desktop with pointer and key input, and checks that help popups
 * and keyboard focus agree between the window model and the wx widgets, and that the spin arrows
 * are large enough. The fixture points the help module at its file and then builds a sheet of two
 * pages. A script's first step opens the sheet with DoModal, and the later steps run while that
 * call is still going, so result_ stays 0 until the sheet ends. The scripts finish by cancelling
 * the sheet and waiting for that result. Handles are looked up when a step runs, because a page
 * may have no window before then.
 */
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <functional>
#include <memory>
#include <string>

#include "GtkInput.h"
#include "GuiDriver.h"
#include "TwoWayFixture.h"
#include "UserHands.h"
#include "help/CHHPropSheet.h"
#include "help/ContextHelp.h"
#include "help/HelpFilePath.h"
#include "options/pages/CShtKeywords.h"
#include "options/pages/CShtSTLDbg.h"
#include "platform/help/HelpModule.h"
#include "platform/help/HtmlHelp.h"
#include "platform/win/Geometry.h"
#include "platform/win/Window.h"
#include "platform/wx/DrawnControls.h"
#include "platform/wx/HelpTip.h"

namespace qm::gui::test {
namespace {

using namespace platform;

// The STL Debug page's controls (template 110).
enum : int {
    kAutoType = 208,
    kAutoExpand = 229,
    kEscapes = 270,
    kHistoryLength = 236,
    kHistorySpin = 237,
    kListFont = 287,
    kFindLength = 234
};
// The keyword page's (template 108), the sheet's second: a line and a box
// of several lines.
enum : int { kKeyword = 240, kComment = 212 };
// Their popup texts in the help file the add-in ships.
constexpr char kAutoTypeHelp[] =
    "Detects the type of the variable when the container viewer opens.";
constexpr char kAutoExpandHelp[] =
    "Evaluates a container at once when it has fewer elements than the size below.";
constexpr char kFindLengthHelp[] =
    "How many search texts the Find/Copy dialog remembers (0 to 50).";
constexpr char kCommentHelp[] = "A comment that tells what the keyword marks.";
// One text serves two places, a search box and this page's history length, so the whole of it is
// expected here.
constexpr char kHistoryLengthHelp[] =
    "The text to search for, with the texts searched before (in the STL Debug options: how many "
    "names the container viewer remembers, 0 to 50).";

// The option sheet with the STL Debug page on the desktop, with the help
// file of the source tree.
class DesktopHelpTest : public TwoWayFixture {
protected:
    void SetUp() override {
        TwoWayFixture::SetUp();
        // The path is set and the remembered one dropped before the context help is loaded, so
        // that the load finds this file.
        help::SetModuleHelpPath(std::string(QM_HELP_FILE_DIR) + "/Quillmark.HLP");
        help::ForgetHelpFilePath();
        SetHelpModuleInstalled(true);
        help::LoadContextHelp();
        sheet_ = std::make_unique<help::CHHPropSheet>("Add-on options dialog...");
        page_ = std::make_unique<options::CShtSTLDbg>(store_.get());
        keywords_ = std::make_unique<options::CShtKeywords>(store_.get());
        // The order of adding is the order of the tabs: the STL Debug page is tab 0 and the
        // keyword page tab 1, which a test later clicks by that index.
        sheet_->AddPage(page_.get());
        sheet_->AddPage(keywords_.get());
    }
    void TearDown() override {
        // The sheet was given plain pointers to the pages while the fixture owns them, so it goes
        // first and does not outlive them.
        sheet_.reset();
        page_.reset();
        keywords_.reset();
        // A script that stops halfway can leave a popup open, and it should not reach into the
        // next test.
        CloseHelpPopup();
        // Drops the path set up here, so that a later test starts without it.
        help::ForgetHelpFilePath();
        TwoWayFixture::TearDown();
    }

    // Needs a page that has its window; before the sheet is open there is no control to find.
    HWND Control(int id) const { return GetDlgItem(page_->Handle(), id); }
    HWND KeywordControl(int id) const { return GetDlgItem(keywords_->Handle(), id); }
    // The handle is tested first, as the page has none until it is created. One control on the
    // screen then stands for the page.
    bool PageOnScreen() const { return page_->Handle() && OnScreen(Control(kAutoType)); }
    bool TipShown() const {
        // Both are needed: the tip may not exist, or may exist without being on the screen yet.
        return backend_->HelpTip() != nullptr && backend_->HelpTip()->IsShownOnScreen();
    }
    // The widget the desktop's keyboard focus is in is the model's focus.
    bool FocusAgrees() const {
        // wx's focus is compared with the widget that belongs to the model's focus. No focus on
        // the desktop counts as disagreement, so two nulls do not pass as equal.
        wxWindow* focused = wxWindow::FindFocus();
        return focused != nullptr && backend_->WidgetOf(GetFocus()) == focused;
    }
    // With no window manager nobody gives the sheet the keyboard when it is
    // clicked: the test does, as a window manager would.
    void Activate() { Widget(sheet_->Handle())->Raise(); }
    bool Active() const {
        auto* frame = dynamic_cast<wxTopLevelWindow*>(Widget(sheet_->Handle()));
        // Raising a window takes effect some time later, so the scripts wait for this after
        // Activate.
        return frame != nullptr && frame->IsActive();
    }
    // Into the text of a text box, as a user aims (its frame around the
    // text takes no click).
    wxPoint IntoText(const HWND& control) const {
        wxWindow* box = Widget(control);
        // The middle of the box is well clear of its frame, whether it has one line or several.
        return On(box, wxPoint(box->GetSize().x / 2, box->GetSize().y / 2));
    }
    // Looks through the sheet's direct children and gives null when no tab strip is among them.
    wx::TabStrip* Tabs() const {
        for (wxWindow* child : Widget(sheet_->Handle())->GetChildren()) {
            if (auto* tabs = dynamic_cast<wx::TabStrip*>(child)) {
                return tabs;
            }
        }
        return nullptr;
    }
    // The pointer goes into the text box (found once the step runs) and
    // clicks once GTK has it over the box; the focus moves there, in the
    // model and on the desktop.
    void ClickInto(Script& script, std::function<HWND()> box, const std::string& name) {
        // `box` is a function and not a handle because a script is put together before the sheet
        // opens, when the control may not exist. The lambdas copy it, since they run after this
        // method has returned.
        script.Do("point into " + name, [this, box] { MovePointer(IntoText(box())); })
            .Then(
                "the pointer is over " + name,
                [this, box] { return Widget(box()) != nullptr && Hovered(*Widget(box())); },
                [this, box] { ClickAt(IntoText(box())); })
            .Then("a click into " + name + " is the focus, in both",
                  [this, box] { return GetFocus() == box() && FocusAgrees(); });
    }
    // Goes through the sheet's own Cancel button, which ends DoModal. The scripts then wait for
    // result_ to leave 0.
    void Cancel() { ClickButton(Widget(GetDlgItem(sheet_->Handle(), IDCANCEL))); }
    // Opens the sheet; once its page is on the screen and the sheet has the
    // keyboard, `first` is the user's first action.
    Script& OpenWithTheKeyboard(Script& script, std::function<void()> first) {
        // This step does not return until the sheet is closed, so the steps after it run inside
        // the sheet's modal loop.
        return script.Do("open the options", [this] { result_ = sheet_->DoModal(); })
            .Then(
                "the page is on the screen", [this] { return PageOnScreen(); },
                [this] {
                    // The layout comes to rest before the sheet is raised. Key presses need the
                    // sheet to be active, which the next condition waits for.
                    Settle();
                    Activate();
                })
            .Then(
                "the sheet has the keyboard", [this] { return Active(); }, std::move(first));
    }

    // Declared ahead of the pages it points to; TearDown therefore releases the three by hand, the
    // sheet first.
    std::unique_ptr<help::CHHPropSheet> sheet_;
    std::unique_ptr<options::CShtSTLDbg> page_;
    std::unique_ptr<options::CShtKeywords> keywords_;
    // What DoModal gave back; 0 stands for a sheet that is still open.
    int result_ = 0;
};

TEST_F(DesktopHelpTest, F1OnTheFocusedControlShowsItsHelpUntilAKey) {
    // Kept across the steps, so that the model's window can still be asked about after the
    // desktop's tip is gone.
    HWND popup;
    Script script;
    // F1 asks for help on the control that has the focus, so the checkbox is clicked first, five
    // pixels in from its corner.
    OpenWithTheKeyboard(script, [&] { ClickAt(On(Widget(Control(kAutoExpand)), wxPoint(5, 5))); })
        .Then(
            "the clicked checkbox has the focus",
            [&] { return GetFocus() == Control(kAutoExpand); }, [&] { PressKey(WXK_F1); })
        .Then(
            "the help popup is on the screen", [&] { return TipShown(); },
            [&] {
                popup = CurrentHelpPopup();
                EXPECT_TRUE(IsWindowVisible(popup));
                EXPECT_EQ(backend_->HelpTip()->Text(), kAutoExpandHelp);
                // Over the control it is about.
                const wxRect box = Widget(Control(kAutoExpand))->GetScreenRect();
                const wxRect tip = backend_->HelpTip()->GetScreenRect();
                // The tip must cover the middle of the checkbox; touching its edge would not do.
                EXPECT_TRUE(tip.Contains(wxPoint(box.x + box.width / 2, box.y + box.height / 2)))
                    << "tip at " << tip.x << "," << tip.y << " " << tip.width << "x" << tip.height;
                PressKey(WXK_ESCAPE);
            })
        .Then(
            "the key closed the popup, model and desktop",
            [&] { return backend_->HelpTip() == nullptr && !IsWindowVisible(popup); },
            [&] {
                // The key went to the popup, not to the sheet (Escape would cancel it).
                EXPECT_EQ(result_, 0);
                // A popup that passed Escape on would have closed the sheet as well, so the sheet
                // must still be there.
                EXPECT_TRUE(OnScreen(sheet_->Handle()));
                Cancel();
            })
        .Then("the sheet ended", [&] { return result_ != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

TEST_F(DesktopHelpTest, ARightClickOffersWhatsThisAtThePointerAndShowsTheHelpUntilAClick) {
    // A fixed point inside the checkbox, which the model's pointer position is measured against
    // further down.
    const wxPoint offset(12, 4);
    wxPoint clicked;
    HWND popup;
    Script script;
    // Opened without Activate, as this test uses the pointer alone and sends no keys.
    script.Do("open the options", [&] { result_ = sheet_->DoModal(); })
        .Then(
            "the page is on the screen", [&] { return PageOnScreen(); },
            [&] {
                Settle();
                clicked = On(Widget(Control(kAutoType)), offset);
                RightClickAt(clicked);
            })
        .Then(
            "the What's This? menu is open", [&] { return backend_->OpenMenu() != nullptr; },
            [&] {
                wxMenu* menu = backend_->OpenMenu();
                // An ASSERT, because the lines below work on the one item expected.
                ASSERT_EQ(menu->GetMenuItemCount(), 1u);
                wxMenuItem* item = menu->FindItem(help::kWhatsThisCommand);
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->GetItemLabelText(), "What's This?");
                // The model heard of the click at the pointer, on the checkbox.
                RECT box;
                ASSERT_TRUE(GetWindowRect(Control(kAutoType), box));
                // The pointer as the model knows it, in the model's units and not in the desktop's
                // pixels.
                const POINT at = GetCursorPos();
                EXPECT_TRUE(box.Contains(at)) << at.x << "," << at.y;
                // Pixels to one model unit, from the widths of the same checkbox on both sides.
                const double scale =
                    Widget(Control(kAutoType))->GetSize().x / static_cast<double>(box.Width());
                // Turns the model's distance back into pixels: at a scale of 1.5 a distance of 8
                // gives the 12 that was clicked. One model unit and one pixel are allowed for
                // rounding, here 2.5.
                EXPECT_NEAR((at.x - box.left) * scale, offset.x, scale + 1);
                EXPECT_NEAR((at.y - box.top) * scale, offset.y, scale + 1);
                EXPECT_TRUE(ActivateMenuItem(*menu, help::kWhatsThisCommand));
            })
        .Then(
            "the checkbox's help is on the screen", [&] { return TipShown(); },
            [&] {
                popup = CurrentHelpPopup();
                EXPECT_EQ(backend_->HelpTip()->Text(), kAutoTypeHelp);
                // The handle does not keep the window alive; Lock gives the window itself, or null
                // once it is gone.
                auto model = popup.Lock();
                ASSERT_TRUE(model);
                // The text is compared on the model's side too, as the tip drawn on the desktop is
                // a separate object.
                EXPECT_EQ(model->Text(), kAutoTypeHelp);
                // A click on the page below its controls.
                wxWindow* page = Widget(page_->Handle());
                // Four pixels above the page's lower edge, halfway across.
                ClickAt(On(page, wxPoint(page->GetSize().x / 2, page->GetSize().y - 4)));
            })
        .Then(
            "the click closed the popup, model and desktop",
            [&] { return backend_->HelpTip() == nullptr && !IsWindowVisible(popup); },
            [&] { Cancel(); })
        .Then("the sheet ended", [&] { return result_ != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

TEST_F(DesktopHelpTest, TheFocusTheUserMovesIsTheModelsAndTheModelsIsTheWidgets) {
    Script script;
    OpenWithTheKeyboard(script, [&] { ClickAt(On(Widget(Control(kEscapes)), wxPoint(5, 5))); })
        .Then(
            "a click puts the focus on the checkbox, in both",
            [&] { return GetFocus() == Control(kEscapes) && FocusAgrees(); },
            [&] { PressKey(WXK_TAB); })
        .Then(
            "Tab moves it on to the history length, in both",
            [&] { return GetFocus() != Control(kEscapes) && FocusAgrees(); },
            [&] {
                // The condition above asks just that the focus has left the checkbox; where it
                // went is checked here. A wrong target then fails with both handles named and not
                // as a wait that runs out.
                EXPECT_EQ(GetFocus(), Control(kHistoryLength));
                PressKey(WXK_TAB);
            })
        .Then(
            "Tab moves it past the spin to the Font button, in both",
            [&] { return GetFocus() != Control(kHistoryLength) && FocusAgrees(); },
            [&] {
                // The spin lies between the two in the template but takes no stop of its own, so
                // one Tab passes it.
                EXPECT_EQ(GetFocus(), Control(kListFont));
                EXPECT_NE(GetFocus(), Control(kHistorySpin));
                // The model moves the focus (as a failed check does).
                SetFocus(Control(kFindLength));
            })
        .Then(
            "the widget has the model's focus",
            [&] { return wxWindow::FindFocus() == Widget(Control(kFindLength)); },
            [&] {
                // Moving the widget's focus sends word back to the model, which must still name
                // the same control afterwards.
                EXPECT_EQ(GetFocus(), Control(kFindLength));
                Cancel();
            })
        .Then("the sheet ended", [&] { return result_ != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

// A click into a text box on either page moves the focus there, in the
// model too, so F1 asks for the clicked box's help.
TEST_F(DesktopHelpTest, AClickIntoATextBoxIsTheModelsFocusAndItsHelpIsTheBoxs) {
    Script script;
    // There is no first action: the clicks come from the steps that ClickInto adds.
    OpenWithTheKeyboard(script, {});
    ClickInto(
        script, [&] { return Control(kHistoryLength); }, "the history length");
    // A second box shows that the focus moves on from the first, and it is this one that F1 must
    // ask about.
    ClickInto(
        script, [&] { return Control(kFindLength); }, "the Find history length");
    // ClickInto ends on a condition without an action, so the key press needs a step of its own.
    script.Do("press F1", [&] { PressKey(WXK_F1); })
        .Then(
            "F1 shows the clicked box's help", [&] { return TipShown(); },
            [&] {
                // The history length was clicked earlier and has another text, so an outdated
                // focus in the model would show here.
                EXPECT_EQ(backend_->HelpTip()->Text(), kFindLengthHelp);
                // The popup takes the key, so the sheet stays open for the steps that follow.
                PressKey(WXK_ESCAPE);
            })
        .Then(
            "the key closed the popup", [&] { return backend_->HelpTip() == nullptr; },
            [&] { RightClickAt(IntoText(Control(kHistoryLength))); })
        .Then(
            "a right click into a text box offers What's This?",
            [&] { return backend_->OpenMenu() != nullptr; },
            [&] { EXPECT_TRUE(ActivateMenuItem(*backend_->OpenMenu(), help::kWhatsThisCommand)); })
        .Then(
            "the right-clicked box's help is on the screen", [&] { return TipShown(); },
            [&] {
                // F1 last asked about the Find history length; the right click takes the box under
                // the pointer instead.
                EXPECT_EQ(backend_->HelpTip()->Text(), kHistoryLengthHelp);
                PressKey(WXK_ESCAPE);
            })
        .Then(
            "the key closed the popup", [&] { return backend_->HelpTip() == nullptr; },
            [&] { ClickAt(On(Tabs(), Tabs()->TabRect(1).GetPosition() + wxPoint(8, 8))); })
        .Then("the keyword page is on the screen",
              [&] { return keywords_->Handle() && OnScreen(KeywordControl(kComment)); });
    // These handles can be found once the tab click has brought up the keyword page, which the
    // step before waits for.
    ClickInto(
        script, [&] { return KeywordControl(kKeyword); }, "the keyword's line");
    // The comment box holds several lines where the others hold one, so the click is tried on both
    // kinds of text box.
    ClickInto(
        script, [&] { return KeywordControl(kComment); }, "the comment's lines");
    script.Do("press F1", [&] { PressKey(WXK_F1); })
        .Then(
            "F1 shows the comment box's help", [&] { return TipShown(); },
            [&] {
                // The same F1 path now has to find a control on the sheet's second page.
                EXPECT_EQ(backend_->HelpTip()->Text(), kCommentHelp);
                PressKey(WXK_ESCAPE);
            })
        .Then(
            "the key closed the popup", [&] { return backend_->HelpTip() == nullptr; },
            [&] { Cancel(); })
        .Then("the sheet ended", [&] { return result_ != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

TEST_F(DesktopHelpTest, TheSpinArrowsAreDrawnAtAReadableSize) {
    Script script;
    script.Do("open the options", [&] { result_ = sheet_->DoModal(); })
        .Then(
            "the page is on the screen", [&] { return PageOnScreen(); },
            [&] {
                // The spin is drawn by a widget class of its own, so its arrow size can be asked
                // for directly.
                auto* spin = Widget<wx::SpinArrows>(Control(kHistorySpin));
                ASSERT_NE(spin, nullptr);
                // For a client area of 16 by 24 pixels, arrows 8 to 16 wide and 4 to 11 high pass.
                const wxSize size = spin->GetClientSize();
                const wxSize arrow = spin->ArrowSize();
                // Most of the control's width, within the half it steps.
                EXPECT_GE(arrow.x, size.x / 2) << size.x << "x" << size.y;
                EXPECT_LE(arrow.x, size.x);
                EXPECT_GE(arrow.y, 4);
                EXPECT_LT(arrow.y, size.y / 2);
                Cancel();
            })
        .Then("the sheet ended", [&] { return result_ != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

}  // namespace
}  // namespace qm::gui::test
