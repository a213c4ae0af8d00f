/*
 * Runs the Win32-style model of windows, menus and dialogs against real wxWidgets windows on GTK
 * and checks both directions: what the model shows reaches the widgets, and what the user does
 * there reaches the model. The fixture installs resources and backend around each test. In the
 * dialog and menu tests a Script's first step makes a call that blocks until the window closes,
 * later steps wait for a condition and then act on the widgets, and the last waits for the
 * variable that call sets. A change on one side may reach the other later, hence the waiting.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/tipwin.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GtkInput.h"
#include "GuiDriver.h"
#include "options/placement/AnchoredControl.h"
#include "platform/help/HtmlHelp.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ComboBox.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListView.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ProgressBar.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/ResourceModule.h"
#include "platform/win/TreeView.h"
#include "platform/win/UserInput.h"
#include "platform/win/WaitCursor.h"
#include "platform/wx/DrawnControls.h"
#include "platform/wx/WxBackend.h"
#include "res/embed/Resources.h"
#include "support/TempDir.h"

namespace qm::gui::test {
namespace {

using namespace platform;

// A dialog on the viewer's template, written as the add-in's dialogs are:
// handlers by control id, the anchored layout on WM_SIZE, a minimum size.
class TemplateDialog : public Dialog {
public:
    // The handlers rely on these controls of the template: the list 261, the combo boxes 273 and
    // 277, the button 228 and the progress bar 227.
    TemplateDialog() : Dialog(105) {}

protected:
    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        layout_.AddFromTemplate(*this);
        auto* list = Item<ListView>(261);
        list->InsertColumn(0, "Name", LVCFMT_LEFT, 150);
        list->InsertColumn(1, "Value", LVCFMT_LEFT, 300);
        Item<ComboBox>(273)->AddString("std::vector");
        Item<ComboBox>(273)->AddString("std::map");
        // The size the dialog opens with becomes its least size; OnGetMinMaxInfo hands it out.
        GetWindowRect(Handle(), least_);
        return true;
    }
    bool OnCommand(int id, unsigned code) override {
        if (id != 228 || code != BN_CLICKED) {
            // Everything but a click on 228 is reported as not handled; that includes Cancel, so
            // ending the dialog is not done here.
            return false;
        }
        auto* list = Item<ListView>(261);
        // Reads the name from the model, not from the widget, so a test has to wait until the
        // typed text has got there before it presses 228.
        const std::string name = GetWindowText(GetDlgItem(277));
        list->DeleteAllItems();
        for (int i = 0; i < 3; ++i) {
            // The name "numbers" gives the rows numbers[0] to numbers[2] with the values 0, 10 and
            // 20; the text of column 1 goes to the row InsertItem returned.
            const int row = list->InsertItem(i, name + "[" + std::to_string(i) + "]");
            list->SetItemText(row, 1, std::to_string(i * 10));
        }
        SendMessage(GetDlgItem(227), PBM_SETPOS, 60, 0);
        return true;
    }
    void OnSize(UINT, int, int) override { layout_.Reposition(); }
    void OnGetMinMaxInfo(MINMAXINFO& info) override {
        info.ptMinTrackSize = POINT{least_.Width(), least_.Height()};
    }

private:
    options::AnchoredLayout layout_;
    RECT least_;
};

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        res::Install();
        backend_ = wx::WxBackend::Install();
    }
    // Runs after the test body's locals are destroyed, and also when an ASSERT left the body
    // early, so the backend does not stay installed after a failed test.
    void TearDown() override { backend_->Uninstall(); }

    template <typename T>
    T* Widget(const HWND& model) const {
        // Gives null when the model window has no widget yet and also when the widget is of
        // another class than T.
        return dynamic_cast<T*>(backend_->WidgetOf(model));
    }
    static void Press(wxWindow* widget, wxEventType type) {
        wxCommandEvent event(type, widget->GetId());
        event.SetEventObject(widget);
        // The event is processed at once and not queued, so its handlers have run when Press
        // returns.
        widget->ProcessWindowEvent(event);
    }
    static std::string ShotPath(const char* name) { return ScreenshotPath(name); }

    std::shared_ptr<wx::WxBackend> backend_;
};

TEST_F(BackendTest, ADialogFromItsTemplateIsDrivenThroughItsWidgetsAndFollowsAResize) {
    TemplateDialog dialog;
    int result = 0;
    wxListCtrl* list = nullptr;
    wxSize before;
    int listWidth = 0;
    int cancelX = 0;
    Script script;
    // DoModal returns when the dialog ends, so result stays 0 as long as it is open; the last step
    // waits for it to change, as IDCANCEL is not 0.
    script.Do("open the dialog", [&] { result = dialog.DoModal(); })
        .Then(
            "the dialog is on the screen",
            [&] {
                // The condition is asked until it holds, and at first the dialog may have no
                // window or no widget, hence the null check.
                auto* shown = backend_->WidgetOf(dialog.Handle());
                return shown != nullptr && shown->IsShownOnScreen();
            },
            [&] {
                wxWindow* shown = backend_->WidgetOf(dialog.Handle());
                EXPECT_EQ(shown->GetLabel(), "Debug STL Containers...");
                // Only the widget is changed here; the next step waits until the model holds the
                // name, since the handler of 228 reads it there.
                Widget<wxComboBox>(dialog.GetDlgItem(277))->SetValue("numbers");
            })
        .Then(
            "the typed name reached the model",
            [&] { return GetWindowText(dialog.GetDlgItem(277)) == "numbers"; },
            [&] { Press(Widget<wxButton>(dialog.GetDlgItem(228)), wxEVT_BUTTON); })
        .Then(
            "the rows are in the list widget",
            [&] {
                list = Widget<wxListCtrl>(dialog.GetDlgItem(261));
                return list != nullptr && list->GetItemCount() == 3;
            },
            [&] {
                EXPECT_EQ(list->GetItemText(1, 0), "numbers[1]");
                EXPECT_EQ(list->GetItemText(2, 1), "20");
                EXPECT_EQ(list->GetColumnCount(), 2);
                EXPECT_FALSE(Widget<wxButton>(dialog.GetDlgItem(200))->IsEnabled());
                EXPECT_TRUE(
                    Screenshot(backend_->WidgetOf(dialog.Handle()), ShotPath("viewer.png")));
                // Selects in the widget, as a click would; row 1 must then turn up in the model's
                // own selection.
                list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            })
        .Then(
            "the user's selection reached the model",
            [&] { return dialog.Item<ListView>(261)->GetSelectedRows() == std::vector<int>{1}; },
            [&] {
                wxWindow* shown = backend_->WidgetOf(dialog.Handle());
                before = shown->GetClientSize();
                listWidth = list->GetSize().x;
                cancelX = Widget<wxButton>(dialog.GetDlgItem(IDCANCEL))->GetPosition().x;
                // Grows the client area by 240 pixels; the next step asks for a growth of more
                // than 200, which leaves 40 of slack.
                shown->SetClientSize(before + wxSize(240, 160));
            })
        .Then(
            "the anchored layout followed the resize",
            [&] { return list->GetSize().x > listWidth + 200; },
            [&] {
                auto* cancel = Widget<wxButton>(dialog.GetDlgItem(IDCANCEL));
                // Leaves this step alone, not the whole test: an ASSERT returns from the lambda it
                // stands in.
                ASSERT_NE(cancel, nullptr);
                EXPECT_GT(cancel->GetPosition().x, cancelX + 200);  // anchored right
                EXPECT_TRUE(Screenshot(backend_->WidgetOf(dialog.Handle()),
                                       ShotPath("viewer-resized.png")));
                // Below the minimum the frame stops at it.
                wxWindow* shown = backend_->WidgetOf(dialog.Handle());
                shown->SetClientSize(wxSize(50, 50));
                EXPECT_GE(shown->GetClientSize().x, before.x - 2);
                Press(cancel, wxEVT_BUTTON);
            })
        .Then("the dialog ended with Cancel", [&] { return result != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(dialog.Handle());
}

TEST_F(BackendTest, TheKeyboardFocusMovesBetweenTheModelAndTheWidgets) {
    TemplateDialog dialog;
    int result = 0;
    auto widget = [&](int id) { return backend_->WidgetOf(dialog.GetDlgItem(id)); };
    // The focus is moved twice: first by the model, which the widget must follow (FindFocus), then
    // in the widget, which the model must follow (GetFocus).
    Script script;
    script.Do("open the dialog", [&] { result = dialog.DoModal(); })
        .Then(
            "the dialog is on the screen",
            [&] {
                auto* shown = backend_->WidgetOf(dialog.Handle());
                // Waits for the widget of 223 as well, because the next action puts the focus on
                // it.
                return shown != nullptr && shown->IsShownOnScreen() && widget(223) != nullptr;
            },
            [&] {
                // As a failed validation puts the focus on its control.
                SetFocus(dialog.GetDlgItem(223));
            })
        .Then(
            "the widget of the model's focus has the focus",
            [&] { return wxWindow::FindFocus() == widget(223); },
            [&] { widget(222)->SetFocus(); })  // the user clicks into another edit
        .Then(
            "the model's focus followed the user",
            [&] { return GetFocus() == dialog.GetDlgItem(222); },
            [&] { Press(Widget<wxButton>(dialog.GetDlgItem(IDCANCEL)), wxEVT_BUTTON); })
        .Then("the dialog ended", [&] { return result != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(BackendTest, APropertySheetShowsItsPagesAsTabs) {
    // The sheet is given the pages' addresses; the pages are declared before it and so outlive it.
    PropertyPage keywords(108);
    PropertyPage sorting(109);
    PropertySheet sheet("Options");
    sheet.AddPage(&keywords);
    sheet.AddPage(&sorting);
    int result = 0;
    wx::TabStrip* tabs = nullptr;
    Script script;
    script.Do("open the sheet", [&] { result = sheet.DoModal(); })
        .Then(
            "the sheet is on the screen",
            [&] {
                wxWindow* shown = backend_->WidgetOf(sheet.Handle());
                if (shown == nullptr || !shown->IsShownOnScreen()) {
                    return false;
                }
                for (wxWindow* child : shown->GetChildren()) {
                    // The strip is found by its class among the direct children of the sheet's
                    // widget; the first one found is kept.
                    tabs = tabs ? tabs : dynamic_cast<wx::TabStrip*>(child);
                }
                return tabs != nullptr;
            },
            [&] {
                ASSERT_EQ(tabs->GetTabCount(), 2);
                EXPECT_EQ(tabs->GetTabText(0), "Quill Keywords");
                EXPECT_EQ(tabs->GetTabText(1), "Sorting");
                EXPECT_EQ(tabs->GetSelection(), 0);
                Widget<wxTextCtrl>(keywords.GetDlgItem(240))->SetValue("TODO: ");
            })
        .Then(
            "the keyword reached the page",
            [&] { return GetWindowText(keywords.GetDlgItem(240)) == "TODO: "; },
            [&] {
                EXPECT_TRUE(
                    Screenshot(backend_->WidgetOf(sheet.Handle()), ShotPath("options.png")));
                // A click on the second tab.
                wxMouseEvent click(wxEVT_LEFT_DOWN);
                // Four pixels in from the corner of tab 1, so that the point lies inside it; the
                // strip has to work out the tab from the position.
                click.SetPosition(tabs->TabRect(1).GetPosition() + wxPoint(4, 4));
                click.SetEventObject(tabs);
                tabs->ProcessWindowEvent(click);
            })
        .Then(
            "the second page is active and shown",
            [&] {
                wxWindow* page = backend_->WidgetOf(sorting.Handle());
                // Both sides must agree: the index in the model may change before the page's
                // widget exists or is shown.
                return sheet.GetActiveIndex() == 1 && page != nullptr && page->IsShown();
            },
            [&] {
                EXPECT_EQ(tabs->GetSelection(), 1);
                EXPECT_FALSE(backend_->WidgetOf(keywords.Handle())->IsShown());
                EXPECT_TRUE(Screenshot(backend_->WidgetOf(sheet.Handle()),
                                       ShotPath("options-sorting.png")));
                // OK belongs to the sheet, so it is looked up from the sheet's handle and not from
                // a page's.
                Press(Widget<wxButton>(GetDlgItem(sheet.Handle(), IDOK)), wxEVT_BUTTON);
            })
        .Then("the sheet ended with OK", [&] { return result != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    EXPECT_EQ(result, IDOK);
}

// The texts of the children of `parent` in the widget.
std::vector<std::string> ChildTexts(wxTreeCtrl& tree, const wxTreeItemId& parent) {
    std::vector<std::string> texts;
    wxTreeItemIdValue cookie;
    // The cookie carries the position from one call to the next; without children the first id is
    // not ok and the result is empty.
    for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk();
         child = tree.GetNextChild(parent, cookie)) {
        texts.push_back(tree.GetItemText(child).ToStdString());
    }
    return texts;
}

TEST_F(BackendTest, ATreeRefilledWithOtherTextsShowsThemAndKeepsWhatTheUserCollapsed) {
    PropertyPage workspace(112);
    PropertySheet sheet("Options");
    sheet.AddPage(&workspace);
    auto fill = [&](const std::string& second) {
        auto* view = ControlOf<TreeView>(workspace.Handle(), 258);
        ASSERT_NE(view, nullptr);
        // A refill drops the old items and inserts new ones, so the collapsed state has to be
        // carried over to items that are new in the model.
        view->DeleteAllItems();
        const HTREEITEM project = view->InsertItem("app.dsp", 0, 0);
        view->InsertItem("main.cpp", 0, 0, project);
        view->InsertItem(second, 0, 0, project);
    };
    wxTreeCtrl* tree = nullptr;
    wxTreeItemId project;
    int result = 0;
    Script script;
    script.Do("open the sheet", [&] { result = sheet.DoModal(); })
        .Then(
            "the sheet is on the screen",
            [&] {
                tree = Widget<wxTreeCtrl>(GetDlgItem(workspace.Handle(), 258));
                return tree != nullptr && tree->IsShownOnScreen();
            },
            [&] { fill("util.cpp"); })
        .Then(
            "the widget shows the items",
            [&] {
                wxTreeItemIdValue cookie;
                // The widget's root is not one of the model's items; app.dsp is its first child.
                // The children are counted only after IsOk, because that needs a valid id.
                project = tree->GetFirstChild(tree->GetRootItem(), cookie);
                return project.IsOk() && ChildTexts(*tree, project).size() == 2;
            },
            [&] {
                EXPECT_EQ(ChildTexts(*tree, project),
                          (std::vector<std::string>{"main.cpp", "util.cpp"}));
                EXPECT_TRUE(tree->IsExpanded(project));
                // Both happen in one step, and the refill changes a text but not the number of
                // items, so comparing counts would not show that the widget is out of date.
                tree->Collapse(project);  // as the user does
                fill("renamed.cpp");      // as many items as before
            })
        .Then(
            "the widget shows the new text",
            [&] {
                // Uses the id found after the first fill, so the widget's project item has to live
                // on through the refill.
                return ChildTexts(*tree, project) ==
                       std::vector<std::string>{"main.cpp", "renamed.cpp"};
            },
            [&] {
                EXPECT_FALSE(tree->IsExpanded(project));
                Press(Widget<wxButton>(GetDlgItem(sheet.Handle(), IDCANCEL)), wxEVT_BUTTON);
            })
        .Then("the sheet ended", [&] { return result != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(BackendTest, APopupMenuIsARealMenuAndReturnsTheChosenItem) {
    StatusOr<HMENU> loaded = GetResourceModule()->LoadMenu(122);
    ASSERT_TRUE(loaded) << loaded.status().Message();
    HMENU menus = *loaded;
    HMENU popup = GetSubMenu(menus, 0);
    // Joins the resource's "Show &All..." and separator as the third item, which the count of 3
    // below checks.
    AppendMenu(popup, MF_STRING, 301, "// NOTE: ");
    auto owner = Window::Create<Window>(HWND(), "Owner", 0, "");
    // With TPM_RETURNCMD the call returns the chosen id, or 0 when nothing is chosen, so 0 cannot
    // mean that the menu is still open; -1 does.
    int chosen = -1;
    Script script;
    script
        .Do("open the menu",
            [&] { chosen = TrackPopupMenu(popup, TPM_RETURNCMD, 40, 40, owner->Handle()); })
        .Then(
            "the menu is open", [&] { return backend_->OpenMenu() != nullptr; },
            [&] {
                wxMenu& menu = *backend_->OpenMenu();
                ASSERT_EQ(menu.GetMenuItemCount(), 3u);
                EXPECT_EQ(menu.FindItemByPosition(0)->GetItemLabel(), "Show &All...");
                EXPECT_TRUE(menu.FindItemByPosition(1)->IsSeparator());
                EXPECT_TRUE(ActivateMenuItem(menu, 300));
            })
        .Then("the menu closed with the choice", [&] { return chosen != -1; });
    wxFrame frame(nullptr, wxID_ANY, "owner");
    frame.Show();
    // Ties the model's owner window to a real frame, so that the menu has a widget to open over;
    // the tie is undone below before owner and frame go.
    backend_->SetDesktop(owner->Handle(), &frame);
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    EXPECT_EQ(chosen, 300);
    backend_->SetDesktop(HWND(), nullptr);
    owner->Destroy();
}

TEST_F(BackendTest, AMessageBoxIsTheDesktopsAndAnswersWithTheButtonClicked) {
    // GTK's response code for No, which must come back as the Win32 answer IDNO.
    constexpr int kGtkResponseNo = -9;
    wxFrame frame(nullptr, wxID_ANY, "owner");
    frame.Show();
    int answer = 0;
    Script script;
    script
        .Do("ask",
            [&] {
                // Blocks until the box is answered; no button's id is 0, so answer != 0 means that
                // the call has returned.
                answer = MessageBox(HWND(), "Copy the selected rows?", "Notify",
                                    MB_YESNO | MB_ICONQUESTION);
            })
        .Then(
            "the box is open", [&] { return Mapped(backend_->OpenMessageBox()); },
            [&] {
                EXPECT_EQ(backend_->OpenMessageBox()->GetTitle(), "Notify");
                EXPECT_TRUE(Respond(*backend_->OpenMessageBox(), kGtkResponseNo));
            })
        .Then("the box closed", [&] { return answer != 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    EXPECT_EQ(answer, IDNO);
}

TEST_F(BackendTest, AWorkerThreadsMessageBoxIsShownAndTheClickedButtonIsItsAnswer) {
    constexpr int kGtkResponseYes = -8;  // not the box's default, No
    wxFrame frame(nullptr, wxID_ANY, "owner");
    frame.Show();
    // Written by the worker while the GUI thread polls it, hence atomic.
    std::atomic<int> answer{0};
    std::thread worker;
    Script script;
    script
        .Do("a worker asks",
            [&] {
                // Started from within the script, so the request is made while the GUI thread
                // handles events and can show the box.
                worker = std::thread([&answer] {
                    answer = MessageBox(HWND(), "Read the whole text?", "Warning",
                                        MB_YESNO | MB_ICONWARNING);
                });
            })
        .Then(
            "the box is open", [&] { return Mapped(backend_->OpenMessageBox()); },
            [&] {
                EXPECT_EQ(backend_->OpenMessageBox()->GetTitle(), "Warning");
                EXPECT_EQ(answer, 0);  // the worker still waits
                EXPECT_TRUE(Respond(*backend_->OpenMessageBox(), kGtkResponseYes));
            })
        .Then("the worker has the answer", [&] { return answer != 0; });
    // The result is kept and the worker joined before the ASSERT, because leaving the test with a
    // joinable std::thread would end the whole program.
    const bool ran = script.Run();
    worker.join();
    ASSERT_TRUE(ran) << "waiting for: " << script.Waiting();
    EXPECT_EQ(answer, IDYES);
}

TEST_F(BackendTest, AWorkerThreadsMessageBoxGetsItsDefaultWhileTheGuiThreadWaitsForIt) {
    // The GUI thread joins the worker (a walk being stopped) and cannot show
    // the box: after a while the worker goes on with the default answer.
    int answer = 0;
    std::thread worker([&answer] {
        answer = MessageBox(HWND(), "Read the whole text?", "Warning", MB_YESNO | MB_ICONWARNING);
    });
    worker.join();
    EXPECT_EQ(answer, IDNO);  // as without a desktop
    Script script;
    // There is no opening action: the script only lets the GUI thread handle its events, which it
    // could not do during join, until the abandoned request is gone.
    script.Then("the request given up reached the GUI thread",
                [&] { return backend_->PendingMessageBoxes() == 0; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    EXPECT_EQ(backend_->OpenMessageBox(), nullptr);  // and was not shown
}

TEST_F(BackendTest, TheFileDialogIsTheDesktopsAndGivesTheChosenPath) {
    constexpr int kGtkResponseAccept = -3;
    qm::test::TempDir dir;
    const std::string file = dir.Write("help.chm.txt", "x").string();
    wxFrame frame(nullptr, wxID_ANY, "owner");
    frame.Show();
    OPENFILENAME request;
    request.filter = "All Files (*.*)|*.*||";
    // Goes in as the folder to start from and comes back as the path chosen.
    request.file = dir.Dir();
    request.Flags = OFN_FILEMUSTEXIST;
    // A cancelled dialog also gives false, so closed is what tells that the call has returned.
    bool chosen = false;
    bool closed = false;
    Script script;
    script
        .Do("open the file dialog",
            [&] {
                chosen = GetOpenFileName(request);
                closed = true;
            })
        .Then(
            "the dialog is open", [&] { return Mapped(backend_->OpenMessageBox()); },
            [&] {
                auto setFile = Gtk<int (*)(void*, const char*)>("gtk_file_chooser_set_filename");
                ASSERT_NE(setFile, nullptr);
                EXPECT_NE(setFile(backend_->OpenMessageBox()->m_widget, file.c_str()), 0);
            })
        .Then(
            "the chooser has selected the file (it reads the folder first)",
            [&] {
                auto getFile = Gtk<char* (*)(void*)>("gtk_file_chooser_get_filename");
                auto release = Gtk<void (*)(void*)>("g_free");
                // GTK returns a newly allocated string, or null as long as nothing is selected; it
                // is compared before it is freed, and g_free accepts null.
                char* selected = getFile(backend_->OpenMessageBox()->m_widget);
                const bool there = selected != nullptr && file == selected;
                release(selected);
                return there;
            },
            [&] { EXPECT_TRUE(Respond(*backend_->OpenMessageBox(), kGtkResponseAccept)); })
        .Then("the dialog closed", [&] { return closed; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(request.file, file);
}

TEST_F(BackendTest, TheFontDialogIsTheDesktopsAndGivesTheChosenFont) {
    constexpr int kGtkResponseOk = -5;
    wxFrame frame(nullptr, wxID_ANY, "owner");
    frame.Show();
    LOGFONT font;
    std::string("Sans").copy(font.lfFaceName, LF_FACESIZE - 1);
    font.lfHeight = -13;
    font.lfWeight = 400;
    CHOOSEFONT request;
    // The dialog starts from this struct, as CF_INITTOLOGFONTSTRUCT asks, and writes the choice
    // back into it.
    request.lpLogFont = &font;
    request.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    bool chosen = false;
    bool closed = false;
    Script script;
    script
        .Do("open the font dialog",
            [&] {
                chosen = ChooseFont(request);
                closed = true;
            })
        .Then(
            "the dialog is open", [&] { return Mapped(backend_->OpenMessageBox()); },
            [&] {
                auto setFont = Gtk<void (*)(void*, const char*)>("gtk_font_chooser_set_font");
                ASSERT_NE(setFont, nullptr);
                // A Pango font description: family, weight and size in points. Bold must arrive as
                // weight 700.
                setFont(backend_->OpenMessageBox()->m_widget, "Monospace Bold 12");
                EXPECT_TRUE(Respond(*backend_->OpenMessageBox(), kGtkResponseOk));
            })
        .Then("the dialog closed", [&] { return closed; });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    ASSERT_TRUE(chosen);
    EXPECT_STREQ(font.lfFaceName, "Monospace");
    EXPECT_EQ(font.lfWeight, 700);
    // 12 * 96 / 72 = 16; the minus sign marks a character height rather than a cell height.
    EXPECT_EQ(font.lfHeight, -16);  // 12 points at 96 dots per inch
}

TEST_F(BackendTest, AHelpPopupIsATipWindowAndClosingItHidesTheModels) {
    HWND popup;
    wxFrame frame(nullptr, wxID_ANY, "owner");
    frame.Show();
    Script script;
    script
        .Do("ask for a popup",
            [&] {
                HH_POPUP request;
                request.pszText = "Shows the elements of the container.";
                request.pt = POINT{200, 200};
                // Unlike the dialogs, this returns while the popup is still up, so the later steps
                // can ask its handle whether it is visible.
                popup = HtmlHelpA(HWND(), nullptr, HH_DISPLAY_TEXT_POPUP,
                                  reinterpret_cast<std::uintptr_t>(&request));
            })
        .Then(
            "the tip is shown", [&] { return backend_->HelpTip() != nullptr; },
            [&] {
                EXPECT_TRUE(IsWindowVisible(popup));
                backend_->HelpTip()->Close();  // the user clicks it away
            })
        .Then("the model's popup is hidden", [&] { return !IsWindowVisible(popup); });
    ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
    CloseHelpPopup();
}

TEST_F(BackendTest, TheModelsHourglassIsTheDesktopsBusyCursor) {
    BeginWaitCursor();
    // No script handles events here, so the state is carried over to the desktop by hand; likewise
    // after EndWaitCursor.
    backend_->SyncAll();
    EXPECT_TRUE(wxIsBusy());
    EndWaitCursor();
    backend_->SyncAll();
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(BackendTest, TheClipboardIsTheDesktops) {
    SetClipboardText("numbers[1] = 10");
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    // The clipboard takes ownership of the object, so it is not deleted here; data keeps its own
    // copy of the earlier text.
    wxTheClipboard->SetData(new wxTextDataObject("from the desktop"));
    wxTheClipboard->Close();
    EXPECT_EQ(data.GetText(), "numbers[1] = 10");
    EXPECT_EQ(GetClipboardText(), "from the desktop");
}

}  // namespace
}  // namespace qm::gui::test
