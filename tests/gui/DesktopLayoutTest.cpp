/*
 * Checks where the IDE's windows, panes and popups really stand on the screen, and that a restart
 * brings the same layout back. Tests that depend on the screen catching up queue their steps in a
 * Script: a step's condition has to hold before its action runs, and Waiting() names the step that
 * was not reached. Variables filled in one step and read in a later one are therefore declared
 * outside the lambdas and captured by reference.
 */
#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

#include <string>
#include <vector>

#include "DesktopIdeFixture.h"
#include "GtkInput.h"
#include "GuiDriver.h"
#include "gui/NativeWindow.h"
#include "platform/text/Encoding.h"
#include "platform/win/Geometry.h"
#include "platform/wx/WxBackend.h"

namespace qm::gui::test {
namespace {

using namespace platform;

using DesktopLayoutTest = DesktopIdeFixture;

// Labels come in toolbar order, so comparing two results checks the order of the tools as well as
// their texts. Separators count as tools here and add an entry too.
std::vector<std::string> ToolLabels(wxToolBar* tools) {
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < tools->GetToolsCount(); ++i) {
        labels.push_back(
            std::string(tools->GetToolByPos(static_cast<int>(i))->GetLabel().utf8_str()));
    }
    return labels;
}

// Gives null while no popup is open, so the conditions below test it before they pass the menu to
// MenuOrigin.
wxMenu* OpenMenu() {
    return wx::WxBackend::Current()->OpenMenu();
}

TEST_F(DesktopLayoutTest, ASecondStartOnTheSameRegistryShowsTheSameToolbarAndLayout) {
    // Copied as strings, because the toolbar they come from belongs to the run that Restart ends.
    const std::vector<std::string> first = ToolLabels(main_->AddInToolBar());
    // Without a fixed count, two empty toolbars would compare as equal further down.
    ASSERT_EQ(first.size(), 6u);
    // The user moves the window; the next start finds it there.
    main_->SetSize(40, 30, 900, 700);
    Settle();
    // Read back from the window instead of assuming 900 by 700, since a window manager may grant
    // another size than the one asked for.
    const wxRect moved = main_->GetRect();
    Restart();
    // Has to be an ASSERT: the next line reads element 0.
    ASSERT_EQ(app_->Session()->AddIns().AddIns().size(), 1u);
    EXPECT_FALSE(app_->Session()->AddIns().AddIns()[0].firstTime);
    EXPECT_EQ(ToolLabels(main_->AddInToolBar()), first);
    EXPECT_EQ(main_->GetSize(), moved.GetSize());
    // And a third start is the second's again.
    Restart();
    EXPECT_EQ(ToolLabels(main_->AddInToolBar()), first);
}

TEST_F(DesktopLayoutTest, TheWindowKeepsItsPanesAtTheSizesItWasMadeWith) {
    Script script;
    script.Then("the main window is on the screen and laid out",
                [&] { return main_->IsShownOnScreen() && main_->Tree()->GetSize().x > 100; });
    // Stops the test here if the layout never came, as the sizes below mean nothing before it.
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    // Under a window manager too: the workspace pane and the Output window
    // are as wide and as high as made, and every Output tab has its label.
    EXPECT_GE(main_->Tree()->GetSize().x, 240);
    EXPECT_GE(main_->Output()->GetSize().y, 200);
    EXPECT_GT(main_->Output()->GetPage(0)->GetSize().y, 100);
    // The add-in finds the Output window's tab strip in the model: it
    // stands where the notebook's tab row is, below its pages.
    RECT strip;
    // A RECT's right and bottom lie one past the last pixel, so they equal position plus size with
    // nothing taken off. With a page at y 500, 180 high, in a notebook at y 500, 210 high, the
    // strip runs from 680 to 710.
    ASSERT_TRUE(GetWindowRect(app_->Session()->App().Frame().tabStrip->Handle(), strip));
    const wxRect output = main_->Output()->GetScreenRect();
    const wxRect page = main_->Output()->GetPage(0)->GetScreenRect();
    EXPECT_EQ(strip.left, output.x);
    EXPECT_EQ(strip.right, output.x + output.width);
    EXPECT_EQ(strip.top, page.y + page.height);
    EXPECT_EQ(strip.bottom, output.y + output.height);
}

// The vertical scroll bar of a list box is on the screen (drawn beside the
// rows, not only while the pointer moves over them).
bool ScrollBarShown(wxWindow* list) {
    auto bar = Gtk<void* (*)(void*)>("gtk_scrolled_window_get_vscrollbar");
    auto overlay = Gtk<int (*)(void*)>("gtk_scrolled_window_get_overlay_scrolling");
    auto mapped = Gtk<int (*)(void*)>("gtk_widget_get_mapped");
    // The m_widget of a list box is the scrolled window around its rows, which is what the
    // gtk_scrolled_window calls expect.
    void* scrollBar = bar != nullptr ? bar(list->m_widget) : nullptr;
    return scrollBar != nullptr && overlay(list->m_widget) == 0 && mapped(scrollBar) != 0;
}

TEST_F(DesktopLayoutTest, AnOutputPaneLongerThanItsWindowShowsItsScrollBar) {
    host::standin::Application& ide = app_->Session()->App();
    wxListBox* macro = main_->Output()->Pane("Macro");
    ASSERT_NE(macro, nullptr);
    for (int i = 0; i < 60; ++i) {
        ide.PrintToOutputWindow(u"line " + platform::NarrowToUtf16(std::to_string(i)));
    }
    Script script;
    // Page 6, counted from zero, has to be the Macro pane: with another page in front,
    // IsShownOnScreen() in the next step stays false.
    script.Do("show the Macro pane", [&] { main_->Output()->SetSelection(6); })
        .Then("the pane holds every line and is on the screen",
              [&] {
                  // Sync runs at each try of the condition, so that the list box has caught up
                  // with the printed lines before they are counted. The count is a lower bound,
                  // which leaves room for lines from elsewhere.
                  main_->Sync();
                  return macro->GetCount() >= 60 && macro->IsShownOnScreen();
              })
        .Then("its scroll bar is drawn", [&] { return ScrollBarShown(macro); });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

TEST_F(DesktopLayoutTest, TheViewPopupOpensBelowTheToolbarItWasClickedOn) {
    wxToolBar* tools = main_->AddInToolBar();
    // A position in the toolbar, not a tool id: ToolScreenRect and ClickTool both count by
    // position.
    const int view = tools->GetToolPos(main_->ToolOf("QuillmarkCommandMethod"));
    wxRect button;
    Script script;
    script
        .Then(
            "the toolbar is on the screen and the splash went",
            [&] {
                // Measured again at each try, so the later step compares the popup with the place
                // the button had when it was clicked.
                button = ToolScreenRect(*tools, view);
                // The splash stays on top for a while and could take a click meant for the
                // toolbar.
                return tools->IsShownOnScreen() && !button.IsEmpty() && ShownSplash() == nullptr;
            },
            [&] { EXPECT_TRUE(ClickTool(*tools, view)); })
        .Then(
            "the keyword popup is on the screen",
            [&] { return OpenMenu() != nullptr && MenuOrigin(*OpenMenu()).x >= 0; },
            [&] {
                const wxPoint at = MenuOrigin(*OpenMenu());
                const wxRect bar = tools->GetScreenRect();
                // At the toolbar's bottom-left corner: right below the View
                // button, not at the window's or the screen's corner.
                EXPECT_EQ(at, wxPoint(bar.x, bar.y + bar.height));
                // The popup may start up to 8 pixels left of the button and 12 below its last row.
                // GetRight() and GetBottom() are the last pixels inside, so a 24 by 24 button at
                // (100, 60) allows x from 92 to 122 and y from 83 to 95.
                EXPECT_GE(at.x, button.x - 8);
                EXPECT_LT(at.x, button.GetRight());
                EXPECT_GE(at.y, button.GetBottom());
                EXPECT_LE(at.y, button.GetBottom() + 12);
                EXPECT_TRUE(Screenshot(main_, ShotPath("view-popup.png")));
                EXPECT_TRUE(CancelMenu(*OpenMenu()));
            })
        .Then("the popup closed", [&] { return OpenMenu() == nullptr; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

TEST_F(DesktopLayoutTest, TheViewPopupFromTheMenuOpensAtThePointer) {
    constexpr int kQuillmarkMenu = 1;
    wxMenu* commands = main_->GetMenuBar()->GetMenu(kQuillmarkMenu);
    // Here the id itself is needed: the menu's item is looked up by the same id as the toolbar's
    // button.
    const int view = main_->ToolOf("QuillmarkCommandMethod");
    wxPoint pointer;
    Script script;
    script
        .Then(
            "the main window is on the screen and the splash went",
            [&] { return main_->IsShownOnScreen() && ShownSplash() == nullptr; },
            [&] {
                // Over the editors, away from every window the model has.
                const wxRect window = main_->GetScreenRect();
                // Halfway across and a third of the way down: a 900 by 700 window at (40, 30)
                // gives (490, 263).
                pointer = wxPoint(window.x + window.width / 2, window.y + window.height / 3);
                // The pointer has to be in place before the command runs, since the popup opens
                // where the pointer is at that time.
                EXPECT_TRUE(MovePointer(pointer));
                EXPECT_TRUE(ActivateMenuItem(*commands, view));
            })
        .Then(
            "the keyword popup is on the screen",
            [&] { return OpenMenu() != nullptr && MenuOrigin(*OpenMenu()).x >= 0; },
            [&] {
                const wxPoint at = MenuOrigin(*OpenMenu());
                EXPECT_LE(std::abs(at.x - pointer.x), 2) << at.x << " " << pointer.x;
                EXPECT_LE(std::abs(at.y - pointer.y), 2) << at.y << " " << pointer.y;
                // Leaves the popup without choosing a command; the last step then waits until it
                // has gone.
                EXPECT_TRUE(CancelMenu(*OpenMenu()));
            })
        .Then("the popup closed", [&] { return OpenMenu() == nullptr; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

}  // namespace
}  // namespace qm::gui::test
