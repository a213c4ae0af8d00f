/*
 * Drives the container viewer through its real wx widgets while a demo program stands stopped at
 * the line that reads its containers. One script presses the toolbar tool, evaluates a container
 * in full and then in part, copies the rows to Find/Copy and closes both dialogs. A step pairs a
 * condition that is waited for with an action that brings about the next condition, so the order
 * of the steps matters. The helpers look widgets up afresh by caption and control id, because the
 * dialogs come and go while the script runs.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoValues.h"
#include "DesktopIdeFixture.h"
#include "GuiDriver.h"
#include "gui/EditorPage.h"
#include "platform/win/Button.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListView.h"
#include "platform/win/UserInput.h"
#include "platform/wx/ContainerPeer.h"
#include "platform/wx/ModelDialog.h"
#include "platform/wx/WxBackend.h"
#include "stlview/dialog/CStlDbgDlg.h"
#include "stlview/findcopy/CFindCopyDlg.h"

namespace qm::gui::test {
namespace {

using namespace platform;

using ContainerViewerTest = DesktopIdeFixture;

constexpr char kViewerCaption[] = "Debug STL Containers...";
constexpr char kFindCopyCaption[] = "Select Needed Text and Copy to Clipboard";
// Find/Copy's and the viewer's controls.
using enum stlview::CFindCopyDlg::ControlId;
using enum stlview::CStlDbgDlg::ControlId;

// Goes from the shown dialog's model to the control's model by id, and from there to its widget.
// The result is null while the viewer is not shown or when the widget is of another type than T.
// Conditions test for that; actions rely on the condition before them.
template <typename T>
T* ViewerWidget(int id) {
    wx::ModelDialog* viewer = ShownDialog(kViewerCaption);
    return viewer ? dynamic_cast<T*>(
                        wx::WxBackend::Current()->WidgetOf(GetDlgItem(viewer->Model(), id)))
                  : nullptr;
}

// Hands a button event straight to the widget's handlers, which run before this returns. No
// pointer is moved, and the widget must not be null.
void Press(wxWindow* widget) {
    wxCommandEvent event(wxEVT_BUTTON, widget->GetId());
    // A hand-made event carries no source object until it is set, and a handler may ask for it.
    event.SetEventObject(widget);
    widget->ProcessWindowEvent(event);
}

// No walk runs: Abort is off.
bool Idle() {
    auto* abort = ViewerWidget<wxButton>(kAbort);
    // A viewer that is not shown counts as busy, so a wait cannot pass before the dialog is up.
    return abort != nullptr && !abort->IsEnabled();
}

// The list widget shows `count` rows and no walk runs.
bool Listed(int count) {
    auto* list = ViewerWidget<wxListCtrl>(kList);
    // The count alone could be reached while a walk is still running, so Abort must be off as
    // well.
    return list != nullptr && list->GetItemCount() == count && Idle();
}

// One string for a row, its two columns joined by a tab, the same form that Primes builds. The
// result is empty when the list is not there.
std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    auto* list = ViewerWidget<wxListCtrl>(kList);
    for (long row = 0; list != nullptr && row < list->GetItemCount(); ++row) {
        rows.push_back(
            std::string((list->GetItemText(row, 0) + "\t" + list->GetItemText(row, 1)).utf8_str()));
    }
    return rows;
}

// The rows expected for the half-open range from `from` up to but not including `to`: Primes(2, 5)
// gives elements 2, 3 and 4, with the values 5, 7 and 11. `to` must not pass the end of kPrimes.
std::vector<std::string> Primes(std::size_t from, std::size_t to) {
    std::vector<std::string> rows;
    for (std::size_t i = from; i < to; ++i) {
        rows.push_back("( Element " + std::to_string(i) + " )\t" +
                       std::to_string(demo::kPrimes[i]));
    }
    return rows;
}

// A user stops the demo program where its containers are filled, puts the
// caret on a container's name, presses the viewer's toolbar button and
// walks it in the viewer's real widgets.
TEST_F(ContainerViewerTest, TheToolbarButtonWalksTheContainerAtTheCaretOfAStoppedProgram) {
    EditorPage* page = main_->OpenDocument(QM_STL_DEMO_SOURCE);
    ASSERT_NE(page, nullptr);
    int line = 0;  // Inspect's line that reads the containers
    int column = 0;
    for (int i = 0; i < page->GetLineCount() && line == 0; ++i) {
        // Find counts from 0 and the loop ends at the first match. With the name at 4 the column
        // becomes 7, between "pr" and "imes".
        const int at = page->GetLine(i).Find("primes._Size");
        if (at != wxNOT_FOUND) {
            line = i + 1;
            column = at + 3;  // inside "primes", counted from 1
        }
    }
    // A line of 0 means the text was not found, and the steps below subtract 1 from it.
    ASSERT_GT(line, 0);
    // The caret is put on the line first because the breakpoint is set where the caret stands.
    page->GoToLine(line);
    ASSERT_TRUE(main_->StartDebugging(QM_STL_DEMO)) << main_->StatusText();
    ASSERT_TRUE(main_->BreakpointAtCaret()) << main_->StatusText();
    ASSERT_TRUE(main_->RunOrContinue()) << main_->StatusText();
    // The caret goes into the name after the stop, since stopping places the caret too. Line and
    // column count from 1 here and from 0 in the editor, so both lose one.
    page->GotoPos(page->PositionFromLine(line - 1) + column - 1);

    Script script;
    script
        .Then(
            "the caret stands in the name and the splash went (it would cover the viewer)",
            [&] { return page->Document()->CaretColumn() == column && ShownSplash() == nullptr; },
            [&] { PressTool("STLDebugerView"); })
        .Then(
            "the viewer found the kind of the name at the caret",
            [&] {
                // The viewer fills in the upper bound itself: 6 is the number of elements in the
                // list, and it appears without a press on Evaluate.
                auto* to = ViewerWidget<wxTextCtrl>(kTo);
                return to != nullptr && to->IsEnabled() && to->GetValue() == "6" && Idle();
            },
            [&] {
                EXPECT_EQ(ViewerWidget<wxComboBox>(kName)->GetValue(), "primes");
                EXPECT_EQ(ViewerWidget<wxChoice>(kKinds)->GetStringSelection(), "std::list");
                EXPECT_EQ(ViewerWidget<wxTextCtrl>(kFrom)->GetValue(), "0");
                Press(ViewerWidget<wxButton>(kEvaluate));
            })
        .Then(
            "the container's elements are listed", [] { return Listed(6); },
            [&] {
                // From 0 and To 6 list elements 0 to 5, so the upper bound is not part of the
                // range.
                EXPECT_EQ(Rows(), Primes(0, 6));
                auto* list = ViewerWidget<wxListCtrl>(kList);
                EXPECT_EQ(list->GetColumnCount(), 2);
                wxListItem heading;
                // The mask tells GetColumn which part of the heading to fetch.
                heading.SetMask(wxLIST_MASK_TEXT);
                ASSERT_TRUE(list->GetColumn(0, heading));
                EXPECT_EQ(heading.GetText(), "Variable Path");
                // With no width stored the paths fit their column, the
                // values' column reaches the list's edge, and the model has
                // the widths the widget shows.
                int widest = list->GetTextExtent(heading.GetText()).x;
                for (long row = 0; row < list->GetItemCount(); ++row) {
                    widest = std::max(widest, list->GetTextExtent(list->GetItemText(row, 0)).x);
                }
                // Twelve to forty pixels of room are accepted around the widest text: at 100
                // pixels the column may be 112 to 140 wide.
                EXPECT_GE(list->GetColumnWidth(0), widest + 12);
                EXPECT_LE(list->GetColumnWidth(0), widest + 40);  // the text's, not a default
                EXPECT_EQ(list->GetColumnWidth(0) + list->GetColumnWidth(1),
                          list->GetClientSize().x);
                auto* model = ControlOf<ListView>(ShownDialog(kViewerCaption)->Model(), kList);
                ASSERT_NE(model, nullptr);
                // The model's widths are in its own units, so the widget's pixels are divided by
                // the scale. At 1.5 a column of 150 pixels is 100 in the model, and rounding may
                // move it by one.
                const double scale = wx::ScaleFor(*ShownDialog(kViewerCaption)).x;
                for (int c = 0; c < 2; ++c) {
                    EXPECT_NEAR(model->GetColumnWidth(c), list->GetColumnWidth(c) / scale, 1.0);
                }
                EXPECT_TRUE(Screenshot(ShownDialog(kViewerCaption), ShotPath("stl-viewer.png")));
                // A range typed into the edits.
                ViewerWidget<wxTextCtrl>(kFrom)->SetValue("2");
                // The range 2 to 5 gives three rows where six stood before, so the next wait
                // cannot be met by the old list.
                ViewerWidget<wxTextCtrl>(kTo)->SetValue("5");
                Press(ViewerWidget<wxButton>(kEvaluate));
            })
        .Then(
            "the range is listed", [] { return Listed(3); },
            [&] {
                EXPECT_EQ(Rows(), Primes(2, 5));
                // The user selects every row and copies them.
                auto* list = ViewerWidget<wxListCtrl>(kList);
                for (long row = 0; row < list->GetItemCount(); ++row) {
                    // The last argument is the mask: the selected bit changes and a row's other
                    // states stay.
                    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                }
                Press(ViewerWidget<wxButton>(kCopy));
            })
        .Then(
            "Find/Copy shows the copied values",
            [] {
                wx::ModelDialog* findCopy = ShownDialog(kFindCopyCaption);
                auto* text = findCopy
                                 ? dynamic_cast<wxTextCtrl*>(wx::WxBackend::Current()->WidgetOf(
                                       GetDlgItem(findCopy->Model(), kText)))
                                 : nullptr;
                // The dialog may be on the screen before its text is filled in, so the text is
                // waited for as well.
                return text != nullptr && !text->GetValue().empty();
            },
            [] {
                wx::ModelDialog* findCopy = ShownDialog(kFindCopyCaption);
                auto* text = dynamic_cast<wxTextCtrl*>(
                    wx::WxBackend::Current()->WidgetOf(GetDlgItem(findCopy->Model(), kText)));
                // The values are copied without their paths, and a line break ends the last one
                // too.
                EXPECT_EQ(text->GetValue(), "5\r\n7\r\n11\r\n");
                EXPECT_TRUE(Screenshot(findCopy, ShotPath("find-copy.png")));
                // Each radio button shows its model's check, and its whole label.
                for (int id : {kUp, kDown, kXml, kSimple}) {
                    SCOPED_TRACE(id);
                    HWND model = GetDlgItem(findCopy->Model(), id);
                    auto* radio =
                        dynamic_cast<wxRadioButton*>(wx::WxBackend::Current()->WidgetOf(model));
                    auto* button = ControlOf<Button>(findCopy->Model(), id);
                    // An ASSERT inside a lambda leaves that lambda, not the test body.
                    ASSERT_NE(radio, nullptr);
                    ASSERT_NE(button, nullptr);
                    EXPECT_EQ(radio->GetValue(), button->GetCheck() == BST_CHECKED);
                    EXPECT_EQ(radio->GetFont(), findCopy->GetFont());  // the dialog's, every label
                    // wx keeps a computed best size; dropping it makes the next line measure the
                    // label with its present font. A best width above the real one would mean a
                    // label cut short.
                    radio->InvalidateBestSize();
                    EXPECT_LE(radio->GetBestSize().x, radio->GetSize().x);
                }
                EXPECT_TRUE(ControlOf<Button>(findCopy->Model(), kDown)->GetCheck() == BST_CHECKED);
                // Cancel closes Find/Copy alone. The viewer beneath it stays open until the next
                // step cancels it as well.
                Press(wx::WxBackend::Current()->WidgetOf(GetDlgItem(findCopy->Model(), IDCANCEL)));
            })
        .Then(
            "Find/Copy closed", [] { return ShownDialog(kFindCopyCaption) == nullptr; },
            [] { Press(ViewerWidget<wxButton>(IDCANCEL)); })
        .Then("the viewer closed and the command returned", [&] {
            return ShownDialog(kViewerCaption) == nullptr &&
                   main_->StatusText() == "STLDebugerView: done";
        });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    // The same call returned true when the breakpoint stopped the program; false says that it did
    // not stop again.
    EXPECT_FALSE(main_->RunOrContinue());  // the program runs to its end
    EXPECT_EQ(main_->StatusText(), "The program ended");
}

}  // namespace
}  // namespace qm::gui::test
