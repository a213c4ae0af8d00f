/*
 * Works the add-in's option sheet as a user does: opens it from the toolbar, walks its tabs, asks
 * for help on a text box, and changes a keyword that has to reach the registry. The helpers look
 * the sheet up by its caption at each call and keep no pointer, so a condition can be tested
 * before the sheet opens and after it closes. They reach a page's widget through the model: sheet,
 * page, control id, then the backend. Each script first waits for the splash to go and ends once
 * the sheet has closed.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopIdeFixture.h"
#include "GtkInput.h"
#include "GuiDriver.h"
#include "UserHands.h"
#include "options/settings/SettingsStore.h"
#include "platform/registry/RegistryText.h"
#include "platform/win/Geometry.h"
#include "platform/win/PropertySheet.h"
#include "platform/wx/DrawnControls.h"
#include "platform/wx/ModelDialog.h"
#include "platform/wx/WxBackend.h"

namespace qm::gui::test {
namespace {

using namespace platform;

using OptionSheetTest = DesktopIdeFixture;

constexpr char kSheetCaption[] = "Add-on options dialog...";
constexpr int kKeywordsPage = 1;
// The keyword page's controls (template 108).
enum : int { kApply = 205, kKeywordList = 239, kKeywordEdit = 240, kComment = 212 };
constexpr char kKeywordHelp[] = "The text a marked line contains, for example \"// NOTE: \".";

// Null while the sheet is not on the screen, so steps use it as the sign that the sheet has
// opened. Only the sheet's direct children are searched.
wx::TabStrip* Tabs() {
    wx::ModelDialog* sheet = ShownDialog(kSheetCaption);
    if (sheet == nullptr) {
        return nullptr;
    }
    for (wxWindow* child : sheet->GetChildren()) {
        if (auto* tabs = dynamic_cast<wx::TabStrip*>(child)) {
            return tabs;
        }
    }
    return nullptr;
}

PropertySheet* Sheet() {
    wx::ModelDialog* shown = ShownDialog(kSheetCaption);
    return shown ? PropertySheet::FromHandle(shown->Model()) : nullptr;
}

// The widget of control `id` of the keyword page.
template <typename T>
T* KeywordWidget(int id) {
    // A missing link gives null: no sheet, no page, a page without a handle, or a widget that is
    // not a T. Conditions that may run before the page exists have to test for that.
    PropertySheet* sheet = Sheet();
    PropertyPage* page = sheet ? sheet->GetPage(kKeywordsPage) : nullptr;
    return page && page->Handle() ? dynamic_cast<T*>(wx::WxBackend::Current()->WidgetOf(
                                        GetDlgItem(page->Handle(), id)))
                                  : nullptr;
}

void Press(wxWindow* widget) {
    // The event goes straight to the widget's handlers, not through the X server, so neither the
    // pointer's place nor a window on top of the button matters.
    wxCommandEvent event(wxEVT_BUTTON, widget->GetId());
    event.SetEventObject(widget);
    widget->ProcessWindowEvent(event);
}

// A click on tab `index` of the open sheet.
void ClickTab(int index) {
    // Call this only while the sheet is open. The point lies 4 pixels inside the tab's corner, in
    // the strip's own coordinates: a tab at (60, 0) is clicked at (64, 4).
    wx::TabStrip* tabs = Tabs();
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(tabs->TabRect(index).GetPosition() + wxPoint(4, 4));
    click.SetEventObject(tabs);
    tabs->ProcessWindowEvent(click);
}

// Page `index` is active and its panel on the screen.
bool PageShown(int index) {
    PropertySheet* sheet = Sheet();
    PropertyPage* page = sheet ? sheet->GetPage(index) : nullptr;
    wxWindow* panel =
        page && page->Handle() ? wx::WxBackend::Current()->WidgetOf(page->Handle()) : nullptr;
    // The model's active index, the panel and the tab strip must all agree before a step goes on.
    // The null test comes first: a panel implies a sheet, so the calls after it have one to ask.
    return panel != nullptr && sheet->GetActiveIndex() == index && panel->IsShownOnScreen() &&
           Tabs()->GetSelection() == index;
}

TEST_F(OptionSheetTest, EveryTabFitsItsLabelAndShowsItsPage) {
    Script script;
    script
        .Then(
            "the splash went (it would cover the sheet)", [] { return ShownSplash() == nullptr; },
            [&] { PressTool("OptionsForParsing"); })
        .Then(
            "the sheet is on the screen", [] { return Tabs() != nullptr; },
            [] {
                wx::TabStrip* tabs = Tabs();
                const std::vector<wxString> captions = {"Workspace", "Quill Keywords", "Sorting",
                                                        "STL Debug", "Updates",        "Bug Report",
                                                        "About"};
                // A failed ASSERT leaves only this action, and the script goes on with its next
                // step. Here it also guards the index into captions below.
                ASSERT_EQ(tabs->GetTabCount(), 7);
                int right = 0;
                for (int i = 0; i < tabs->GetTabCount(); ++i) {
                    SCOPED_TRACE(tabs->GetTabText(i).ToStdString());
                    EXPECT_EQ(tabs->GetTabText(i), captions[static_cast<std::size_t>(i)]);
                    const wxRect tab = tabs->TabRect(i);
                    // The variable right carries the end of the tab before, so tabs must join
                    // without gap or overlap: widths 80 and 120 give starts 0 and 80 and an end of
                    // 200, which must still fit the strip.
                    EXPECT_EQ(tab.x, right);
                    EXPECT_GT(tab.width, tabs->GetTextExtent(tabs->GetTabText(i)).x);
                    right = tab.x + tab.width;
                }
                EXPECT_LE(right, tabs->GetClientSize().x);
            });
    // The steps are queued before the script runs, so page is captured by value; the loop variable
    // is gone by then. Page 0 must show without a click. Each action opens the page the next step
    // waits for, and page 6, the last, presses Cancel.
    for (int page = 0; page < 7; ++page) {
        script.Then(
            "page " + std::to_string(page) + " is shown", [page] { return PageShown(page); },
            [page] {
                const std::string name = "option-page-" + std::to_string(page) + ".png";
                EXPECT_TRUE(Screenshot(ShownDialog(kSheetCaption), ShotPath(name)));
                if (page + 1 < 7) {
                    ClickTab(page + 1);
                } else {
                    Press(wx::WxBackend::Current()->WidgetOf(
                        GetDlgItem(ShownDialog(kSheetCaption)->Model(), IDCANCEL)));
                }
            });
    }
    script.Then("the sheet closed", [] { return ShownDialog(kSheetCaption) == nullptr; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

// The desktop windows that show the sheet: one, or the one on top takes
// the clicks while the other holds the modal input.
int SheetWindows() {
    // ShownDialog stops at its first match, so a second window with the same caption would show up
    // only in a count.
    int shown = 0;
    for (wxWindow* window : wxTopLevelWindows) {
        shown += window->IsShown() && window->GetLabel() == kSheetCaption ? 1 : 0;
    }
    return shown;
}

// Into the middle of a text box, where a user aims (its frame takes no click).
wxPoint IntoText(wxWindow* box) {
    // The result is in screen coordinates, as MovePointer and ClickAt take them: a box of 200 by
    // 30 at (100, 50) is aimed at (200, 65).
    return box->GetScreenPosition() + wxPoint(box->GetSize().x / 2, box->GetSize().y / 2);
}

// A user clicks into the keyword's text box on its page: the focus is
// there in the model too, so F1 shows that box's help.
TEST_F(OptionSheetTest, AClickIntoAPagesTextBoxIsTheModelsFocus) {
    // The click on the box goes through the X server, so that GTK itself moves the focus. Moving
    // and clicking are separate steps: the click waits until GTK has the box under the pointer.
    Script script;
    script
        .Then(
            "the splash went (it would cover the sheet)", [] { return ShownSplash() == nullptr; },
            [&] { PressTool("OptionsForParsing"); })
        .Then(
            "the sheet is on the screen", [] { return Tabs() != nullptr; },
            [] {
                EXPECT_EQ(SheetWindows(), 1);
                ClickTab(kKeywordsPage);
            })
        .Then(
            "the keyword page is on the screen", [] { return PageShown(kKeywordsPage); },
            [] { MovePointer(IntoText(KeywordWidget<wxTextCtrl>(kKeywordEdit))); })
        .Then(
            "the pointer is over the keyword's box",
            [] { return Hovered(*KeywordWidget<wxTextCtrl>(kKeywordEdit)); },
            [] { ClickAt(IntoText(KeywordWidget<wxTextCtrl>(kKeywordEdit))); })
        .Then(
            "the clicked box has the focus, model and widget",
            [] {
                // GetFocus answers for the model and FindFocus for the widgets; the test wants
                // both on the same box. The locked handle may be empty, hence the check before Id.
                auto focus = GetFocus().Lock();
                return focus && focus->Id() == kKeywordEdit &&
                       wxWindow::FindFocus() == KeywordWidget<wxTextCtrl>(kKeywordEdit);
            },
            [] { PressKey(WXK_F1); })
        .Then(
            "F1 shows the box's help",
            [] {
                return wx::WxBackend::Current()->HelpTip() != nullptr &&
                       wx::WxBackend::Current()->HelpTip()->IsShownOnScreen();
            },
            [] {
                EXPECT_EQ(wx::WxBackend::Current()->HelpTip()->Text(), kKeywordHelp);
                // Escape may close only the popup: the next step's action still looks up the
                // Cancel button of the open sheet.
                PressKey(WXK_ESCAPE);
            })
        .Then(
            "the key closed the popup",
            [] { return wx::WxBackend::Current()->HelpTip() == nullptr; },
            [] {
                Press(wx::WxBackend::Current()->WidgetOf(
                    GetDlgItem(ShownDialog(kSheetCaption)->Model(), IDCANCEL)));
            })
        .Then("the sheet closed", [] { return ShownDialog(kSheetCaption) == nullptr; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
}

// A user opens the option sheet from its toolbar button, changes the
// first keyword on its page, applies it and closes with OK; the IDE's
// registry file holds the new keyword once the IDE has ended.
TEST_F(OptionSheetTest, AKeywordChangedOnItsPageReachesTheRegistry) {
    Script script;
    script
        .Then(
            "the splash went (it would cover the sheet)", [] { return ShownSplash() == nullptr; },
            [&] { PressTool("OptionsForParsing"); })
        .Then(
            "the sheet is on the screen", [] { return Tabs() != nullptr; },
            [] {
                wx::TabStrip* tabs = Tabs();
                ASSERT_EQ(tabs->GetTabCount(), 7);
                EXPECT_EQ(tabs->GetTabText(kKeywordsPage), "Quill Keywords");
                ClickTab(kKeywordsPage);
            })
        .Then(
            "the keyword page shows the stored keyword",
            [] {
                auto* edit = KeywordWidget<wxTextCtrl>(kKeywordEdit);
                return edit != nullptr && Sheet()->GetActiveIndex() == kKeywordsPage &&
                       edit->IsShownOnScreen() && edit->GetValue() == "// NOTE: ";
            },
            [] {
                EXPECT_EQ(Tabs()->GetSelection(), kKeywordsPage);
                auto* list = KeywordWidget<wxListBox>(kKeywordList);
                ASSERT_NE(list, nullptr);
                ASSERT_EQ(list->GetCount(), 1u);
                EXPECT_EQ(list->GetString(0), "// NOTE: ");
                EXPECT_FALSE(KeywordWidget<wxButton>(kApply)->IsEnabled());
                // SetValue sends a text event as typing does, where ChangeValue would stay silent;
                // the next step waits for Apply to react to the change.
                KeywordWidget<wxTextCtrl>(kKeywordEdit)->SetValue("TODO: ");
            })
        .Then(
            "the change turned Apply on",
            [] {
                auto* apply = KeywordWidget<wxButton>(kApply);
                return apply != nullptr && apply->IsEnabled();
            },
            [] { Press(KeywordWidget<wxButton>(kApply)); })
        .Then(
            "the list shows the new keyword",
            [] {
                auto* list = KeywordWidget<wxListBox>(kKeywordList);
                // The count is still one: the new keyword has to replace the old one, not join it.
                return list != nullptr && list->GetCount() == 1 && list->GetString(0) == "TODO: ";
            },
            [] {
                EXPECT_TRUE(Screenshot(ShownDialog(kSheetCaption), ShotPath("option-sheet.png")));
                Press(wx::WxBackend::Current()->WidgetOf(
                    GetDlgItem(ShownDialog(kSheetCaption)->Model(), IDOK)));
            })
        .Then("the sheet closed and the command returned", [&] {
            // The sheet's window can be gone before the command has returned, and the IDE is
            // stopped right after the script, so the status text is awaited too.
            return ShownDialog(kSheetCaption) == nullptr &&
                   main_->StatusText() == "OptionsForParsing: done";
        });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();

    // The add-in writes its store when it is unloaded, as the IDE ends.
    app_->Stop();
    app_.reset();
    // The keyword is read back twice after the IDE has ended, through the registry call here and
    // then from the text of the registry file, so a value that never reached the file would not
    // pass.
    EXPECT_EQ(RegGetText(HKEY_CURRENT_USER, std::string(options::kSettingsKeyPath) + "\\search",
                         "search1"),
              "TODO: ");
    std::ifstream file(RegistryPath());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("\"search1\"=\"TODO: \""), std::string::npos) << text.str();
}

}  // namespace
}  // namespace qm::gui::test
