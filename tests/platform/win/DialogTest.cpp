/*
 * Drives dialogs, message boxes, popup menus and posted messages inside one process, with a hook
 * standing in for the user. The tests open a small viewer dialog or a plain one from a template,
 * modally or with Create, act on it through the User helpers and compare its log, its fields and
 * the clipboard. In a modal run the hook lambda gets the dialog first and is entered again, while
 * that call is still running, for a message box its own clicks raise. The resource module, the
 * clipboard and the modal log outlive a single dialog, so the fixture or the test has to reset
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/thread/Thread.h"
#include "platform/win/Button.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListView.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ModalHook.h"
#include "platform/win/ResourceModule.h"
#include "platform/win/Styles.h"
#include "platform/win/UpDown.h"
#include "platform/win/UserInput.h"
#include "res/embed/Resources.h"

namespace qm::platform {
namespace {

// Counted up from WM_USER, so it stays clear of the system's own messages. Its wParam carries a
// job number, and 99 also ends the dialog.
constexpr UINT WM_WORK_DONE = WM_USER + 40;

// A small viewer on the real template 105: Evaluate lists "name[i]" for
// From..To-1, Copy asks before it copies the selected rows.
class ViewerDialog : public Dialog {
public:
    ViewerDialog() : Dialog(105) {}

    // These three fields take the control values in UpdateData. A test that types only an upper
    // bound of 2 lists indexes 0 and 1, because from starts at 0.
    std::string name;
    int from = 0;
    int to = 3;
    // Events in the order they reached the dialog. Tests compare the whole vector, so one more
    // push_back in a handler breaks them.
    std::vector<std::string> log;

protected:
    // Both columns must exist before Evaluate runs, because OnCommand writes its values into
    // column 1.
    bool OnInitDialog() override {
        auto* list = Item<ListView>(261);
        list->InsertColumn(0, "Variable Path", LVCFMT_LEFT, 100);
        list->InsertColumn(1, "Variable values", LVCFMT_LEFT, 400);
        auto* kinds = Item<ComboBox>(273);
        for (const char* kind : {"std::list", "std::vector", "std::string"}) {
            kinds->AddString(kind);
        }
        // A selection made by code adds no "kind" entry to the log; the tests see one only after
        // UserPick.
        kinds->SetCurSel(0);
        // Same bounds as DoDataExchange enforces; change them together.
        Item<UpDown>(267)->SetRange32(0, 1000);
        return Dialog::OnInitDialog();
    }

    // Each check directly follows the exchange of the same control, since a refusal applies to the
    // control exchanged last. With 5000 in control 223 the name and from have already passed, and
    // the focus ends on 223.
    void DoDataExchange(DataExchange& dx) override {
        DDX_CBString(dx, 277, name);
        DDV_MaxChars(dx, name, 200);
        DDX_Text(dx, 222, from);
        DDV_MinMaxInt(dx, from, 0, 1000);
        DDX_Text(dx, 223, to);
        DDV_MinMaxInt(dx, to, 0, 1000);
    }

    // Returning false leaves a command to the dialog's default handling. That is how the Cancel
    // button, id 2, still ends the dialog although it is not mentioned here.
    bool OnCommand(int id, unsigned code) override {
        if (id == 273 && code == CBN_SELCHANGE) {
            log.push_back("kind " +
                          Item<ComboBox>(273)->GetLBText(Item<ComboBox>(273)->GetCurSel()));
            return true;
        }
        if (id == 228 && code == BN_CLICKED) {
            // Comes before the list is cleared, so a refused value leaves the earlier rows in
            // place.
            if (!UpdateData(true)) {
                log.push_back("refused");
                return true;
            }
            auto* list = Item<ListView>(261);
            list->DeleteAllItems();
            // The upper bound is exclusive: 1 and 4 give name[1], name[2] and name[3]. When from
            // is not below to, the list just stays empty.
            for (int i = from; i < to; ++i) {
                // Using the current count as the index appends the row, and the returned index is
                // needed to fill its second column.
                int row =
                    list->InsertItem(list->GetItemCount(), name + "[" + std::to_string(i) + "]");
                list->SetItemText(row, 1, std::to_string(i * 10));
            }
            // The template starts this button disabled, so the first accepted Evaluate is what
            // turns it on.
            EnableWindow(GetDlgItem(200), true);
            return true;
        }
        if (id == 213 && code == BN_CLICKED) {
            // The rows are read before the question because the question states their number.
            auto rows = Item<ListView>(261)->GetSelectedRows();
            std::string question = "Copy " + std::to_string(rows.size()) + " rows?";
            // Any answer other than IDYES leaves the clipboard as it was.
            if (MessageBox(Handle(), question, "Notify", MB_YESNO | MB_ICONQUESTION) == IDYES) {
                std::string text;
                for (int row : rows) {
                    // Copies the value from column 1, not the path. Rows 0 and 2 of the range 1 to
                    // 4 give "10\n30\n".
                    text += Item<ListView>(261)->GetItemText(row, 1) + "\n";
                }
                SetClipboardText(text);
            }
            return true;
        }
        return false;
    }

    bool OnNotify(int id, NMHDR& header, LRESULT&) override {
        if (id == 261 && header.code == LVN_ITEMCHANGED) {
            // The cast holds only for list view notifications such as this one, whose structure
            // begins with the NMHDR; the id and code are therefore tested first.
            auto& change = reinterpret_cast<NMLISTVIEW&>(header);
            // A row that loses its selection sends the same notification, so the new state is
            // checked to log only rows that are selected.
            if (change.uNewState & LVIS_SELECTED) {
                log.push_back("row " + std::to_string(change.iItem));
            }
        }
        return true;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_WORK_DONE) {
            // Logged before the dialog is told to end, so "work 99" is in the log when DoModal
            // returns.
            log.push_back("work " + std::to_string(wParam));
            if (wParam == 99) {
                EndDialog(IDOK);
            }
            return 0;
        }
        if (message == WM_GETMINMAXINFO) {
            // Sets the smallest frame the user can drag to, then falls through to the base class
            // instead of returning.
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{640, 200};
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }
};

class DialogTest : public ::testing::Test {
protected:
    // Runs before each test because state carries over: the damaged template test leaves its own
    // module set, and text copied by one test could satisfy a clipboard check in the next.
    void SetUp() override {
        res::Install();
        SetClipboardText("");
    }
};

TEST_F(DialogTest, ATestDrivesTheDialogAsAUserWould) {
    ViewerDialog dialog;
    std::vector<std::string> boxes;
    std::string shownRow;
    // The message box branch returns early because the click on 213 below re-enters this lambda
    // before it returns. A failed ASSERT in here leaves only the lambda; the test body goes on
    // after DoModal.
    ScopedModalHook hook([&](ModalRequest& request) {
        if (request.kind == ModalKind::MessageBox) {
            boxes.push_back(request.caption + ": " + request.text);
            request.answer = IDYES;
            return;
        }
        ASSERT_EQ(request.kind, ModalKind::Dialog);
        ASSERT_EQ(request.dialog, &dialog);
        HWND window = request.window;
        EXPECT_EQ(GetWindowText(window), "Debug STL Containers...");
        EXPECT_TRUE(UserType(window, 277, "numbers"));
        EXPECT_TRUE(UserPick(window, 273, "std::vector"));
        EXPECT_TRUE(UserType(window, 222, "1x"));  // digits only: "1"
        EXPECT_TRUE(UserType(window, 223, "4"));
        EXPECT_FALSE(UserClick(window, 200));  // disabled in the template
        EXPECT_TRUE(UserClick(window, 228));
        // The range 1 to 4 made three rows, so 0 and 2 are the first and the last. Each adds a
        // "row" entry to the log.
        EXPECT_TRUE(UserSelectRows(window, 261, {0, 2}));
        EXPECT_TRUE(UserClick(window, 213));
        auto* list = ControlOf<ListView>(window, 261);
        // Read while the window exists, since the controls are gone once DoModal returns. Row 2
        // holds index 1 + 2 = 3 and value 3 * 10, hence "numbers[3]=30".
        shownRow = list->GetItemText(2, 0) + "=" + list->GetItemText(2, 1);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 200)));
        // Id 2 is IDCANCEL, which becomes the result of DoModal.
        EXPECT_TRUE(UserClick(window, 2));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.name, "numbers");
    EXPECT_EQ(dialog.from, 1);
    EXPECT_EQ(shownRow, "numbers[3]=30");
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"kind std::vector", "row 0", "row 2"}));
    EXPECT_EQ(boxes, std::vector<std::string>{"Notify: Copy 2 rows?"});
    EXPECT_EQ(GetClipboardText(), "10\n30\n");
    EXPECT_FALSE(dialog.Handle());  // the window went with the modal run
}

// Types 5000 where 1000 is the limit, then corrects it in the same modal run. The refusal must add
// no rows, keep the window open and put the focus on the offending field.
TEST_F(DialogTest, DataExchangeRefusesAnOutOfRangeValueAndTheDialogStaysOpen) {
    ViewerDialog dialog;
    std::vector<std::string> boxes;
    bool openAfterRefusal = false;
    bool focusOnTo = false;
    ScopedModalHook hook([&](ModalRequest& request) {
        if (request.kind == ModalKind::MessageBox) {
            boxes.push_back(request.text);
            EXPECT_EQ(request.type & MB_ICONMASK, MB_ICONEXCLAMATION);
            return;
        }
        HWND window = request.window;
        UserType(window, 277, "v");
        UserType(window, 223, "5000");
        UserClick(window, 228);
        // Recorded right after the refusal, because later steps move the focus and close the
        // window.
        openAfterRefusal = window.IsWindow() && IsWindowVisible(window);
        focusOnTo = GetFocus() == GetDlgItem(window, 223);
        EXPECT_EQ(ControlOf<ListView>(window, 261)->GetItemCount(), 0);
        UserType(window, 223, "2");
        UserClick(window, 228);
        EXPECT_EQ(ControlOf<ListView>(window, 261)->GetItemCount(), 2);
        UserCloseBox(window);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes, std::vector<std::string>{"Please enter an integer between 0 and 1000."});
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_TRUE(focusOnTo);
    EXPECT_EQ(dialog.log, std::vector<std::string>{"refused"});
    EXPECT_EQ(dialog.to, 2);
}

// With no hook set, nothing blocks: the dialog gives IDCANCEL, the boxes give No, Cancel and OK,
// and the menu gives 0. That makes five requests and five log lines, each ending in the number
// returned.
TEST_F(DialogTest, WithoutAHookModalRequestsTakeTheirDefaultAndAreLogged) {
    std::vector<std::string> logged;
    // The lambda writes to a local vector, so the previous log has to be put back before this test
    // returns.
    ModalLog previous = SetModalLog([&](const std::string& line) { logged.push_back(line); });
    ViewerDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(MessageBox(HWND(), "Overwrite?", "Warning", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(HWND(), "Go on?", "Notify", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(HWND(), "Done.", "Notify", MB_OK), IDOK);
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 300, "Show &All...");
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, HWND()), 0);
    // Restored ahead of the ASSERT, which would return early on failure and leave the log pointing
    // at a dead vector.
    SetModalLog(previous);
    ASSERT_EQ(logged.size(), 5u);
    EXPECT_EQ(logged[0], "unanswered dialog \"Debug STL Containers...\" -> 2");
    EXPECT_EQ(logged[1], "unanswered message box \"Warning\": Overwrite? -> 7");
    EXPECT_EQ(logged[4], "unanswered popup menu -> 0");
}

// The same hook answers IDYES twice. A box with only an OK button has no such button and returns
// IDOK, while the Yes/No box accepts it.
TEST_F(DialogTest, AMessageBoxAnswerMustBeOneOfItsButtons) {
    ScopedModalHook hook([](ModalRequest& request) { request.answer = IDYES; });
    EXPECT_EQ(MessageBox(HWND(), "Nothing found!", "Warning", MB_OK | MB_ICONWARNING), IDOK);
    EXPECT_EQ(MessageBox(HWND(), "Open?", "Notify", MB_YESNO), IDYES);
}

TEST_F(DialogTest, APopupMenuReturnsOrPostsTheChosenCommand) {
    StatusOr<HMENU> loaded = res::Module()->LoadMenu(122);
    ASSERT_TRUE(loaded) << loaded.status().Message();
    HMENU menu = *loaded;
    HMENU popup = GetSubMenu(menu, 0);
    // Gives the popup a third entry after the command 300 and the separator, whose text is the
    // empty string in the list seen.
    AppendMenu(popup, MF_STRING, 1, "// NOTE: ");
    std::vector<std::string> seen;
    // Captured by reference, so changing it between calls makes the one hook answer differently
    // each time.
    int choice = 1;
    ScopedModalHook hook([&](ModalRequest& request) {
        ASSERT_EQ(request.kind, ModalKind::PopupMenu);
        for (const auto& item : request.menu->Items()) {
            seen.push_back(item.text);
        }
        seen.push_back(std::to_string(request.x) + "," + std::to_string(request.y));
        request.answer = choice;
    });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, 0, 48, HWND()), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Show &All...", "", "// NOTE: ", "0,48"}));
    choice = 77;  // not on the menu
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, HWND()), 0);

    ViewerDialog dialog;
    ASSERT_TRUE(dialog.Create());
    choice = 300;
    // Without TPM_RETURNCMD the result 1 means success, not command 1. The chosen id 300 travels
    // as a WM_COMMAND in the queue, in wParam.
    EXPECT_EQ(TrackPopupMenu(popup, 0, 0, 0, dialog.Handle()), 1);
    Message posted;
    ASSERT_TRUE(MessageQueue::ForCurrentThread()->Peek(posted));
    EXPECT_EQ(posted.message, WM_COMMAND);
    EXPECT_EQ(posted.wParam, 300u);
}

TEST_F(DialogTest, AModelessDialogHasItsWindowUntilDestroyed) {
    ViewerDialog dialog;
    ASSERT_TRUE(dialog.Create());
    HWND window = dialog.Handle();
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowVisible(window));
    // 443 x 230 dialog units in a resizable frame with a caption.
    RECT client;
    ASSERT_TRUE(GetClientRect(window, client));
    // A horizontal dialog unit is a quarter of 6 pixels and a vertical one an eighth of 13: 443 *
    // 6 / 4 = 664.5 and 230 * 13 / 8 = 373.75, both cut down. The frame and caption then add 8 and
    // 26 pixels to the outer size.
    EXPECT_EQ(client, (RECT{0, 0, 664, 373}));
    RECT outer;
    ASSERT_TRUE(GetWindowRect(window, outer));
    EXPECT_EQ(outer, (RECT{0, 0, 672, 399}));
    RECT button;
    ASSERT_TRUE(GetWindowRect(GetDlgItem(window, 228), button));
    POINT corner{button.left, button.top};
    ScreenToClient(window, corner);
    // By the same units 386 * 6 / 4 = 579, and 6 * 13 / 8 = 9.75 is cut to 9.
    EXPECT_EQ(corner, (POINT{579, 9}));  // 386, 6 in dialog units

    HFONT font = GetFont(GetDlgItem(window, 261));
    ASSERT_TRUE(font);
    EXPECT_STREQ(font->lfFaceName, "MS Sans Serif");
    // At 96 dots per inch 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11. The minus sign
    // marks a character height rather than a cell height.
    EXPECT_EQ(font->lfHeight, -11);  // 8 points
    EXPECT_TRUE(GetFont(window) == font);

    EXPECT_TRUE(UserResize(window, 300, 300));  // held at the minimum tracking size
    GetWindowRect(window, outer);
    // The requested width of 300 is raised to the 640 set in WM_GETMINMAXINFO; the height of 300
    // is above its minimum of 200 and is kept.
    EXPECT_EQ(outer.Width(), 640);
    EXPECT_EQ(outer.Height(), 300);

    EXPECT_TRUE(dialog.DestroyWindow());
    // The handle copied earlier has to notice that its window is gone, as well as the dialog's
    // own.
    EXPECT_FALSE(window.IsWindow());
    EXPECT_FALSE(dialog.Handle());
}

TEST_F(DialogTest, DeferredMovesHappenTogetherAtTheEnd) {
    ViewerDialog dialog;
    ASSERT_TRUE(dialog.Create());
    HWND a = dialog.GetDlgItem(228);
    HWND b = dialog.GetDlgItem(213);
    HDWP batch = BeginDeferWindowPos(2);
    // Each call returns the batch to use from then on, so the result is assigned back.
    batch = DeferWindowPos(batch, a, HWND(), 10, 20, 30, 40, SWP_NOZORDER);
    batch = DeferWindowPos(batch, b, HWND(), 50, 60, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    RECT rect;
    GetWindowRect(a, rect);
    // Nothing may move before EndDeferWindowPos, so the first button must not have its new width
    // yet.
    EXPECT_NE(rect.Width(), 30);
    ASSERT_TRUE(EndDeferWindowPos(batch));
    GetWindowRect(a, rect);
    // Window rectangles come in screen coordinates while the moves were given in the parent's.
    // Position 10, 20 with size 30 by 40 gives the edges 10, 20, 40, 60.
    ScreenToClient(dialog.Handle(), rect);
    EXPECT_EQ(rect, (RECT{10, 20, 40, 60}));
    GetWindowRect(b, rect);
    ScreenToClient(dialog.Handle(), rect);
    EXPECT_EQ(rect.left, 50);
    // SWP_NOSIZE makes the zero width and height in the batch meaningless.
    EXPECT_EQ(rect.Width(), 75);  // kept its size
    EXPECT_FALSE(DeferWindowPos(nullptr, a, HWND(), 0, 0, 0, 0, 0));
}

// Buttons 274 and 220 share a group, so clicking 220 clears 274, while 285 belongs to another
// group and stays checked. 260 is a check box that flips with each click.
TEST_F(DialogTest, RadioButtonsClearOnlyTheirGroup) {
    Dialog dialog(116);
    ASSERT_TRUE(dialog.Create());
    HWND window = dialog.Handle();
    UserClick(window, 274);
    UserClick(window, 285);
    UserClick(window, 220);
    EXPECT_EQ(ControlOf<Button>(window, 274)->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(ControlOf<Button>(window, 220)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(ControlOf<Button>(window, 285)->GetCheck(), BST_CHECKED);
    UserClick(window, 260);
    EXPECT_EQ(ControlOf<Button>(window, 260)->GetCheck(), BST_CHECKED);
    UserClick(window, 260);
    EXPECT_EQ(ControlOf<Button>(window, 260)->GetCheck(), BST_UNCHECKED);
}

TEST_F(DialogTest, AReadOnlyEditRefusesTypingButSelectsAndCopies) {
    Dialog dialog(116);
    ASSERT_TRUE(dialog.Create());
    auto* edit = dialog.Item<Edit>(214);
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(UserType(dialog.Handle(), 214, "typed"));
    // Read-only stops the user's typing, not text set by code.
    SetWindowText(edit->Handle(), "first line\r\nsecond line\r\n");
    // "first line" and its line break take 10 + 2 = 12 characters, so "second" covers 12 up to,
    // but not including, 18.
    edit->SetSel(12, 18);
    edit->ScrollCaret();
    EXPECT_EQ(edit->ScrolledTo(), 12);
    edit->Copy();
    EXPECT_EQ(GetClipboardText(), "second");
}

TEST_F(DialogTest, APostFromAWorkerReachesALiveDialogAndIsDroppedForADeadOne) {
    auto dialog = std::make_unique<ViewerDialog>();
    ASSERT_TRUE(dialog->Create());
    HWND window = dialog->Handle();
    // The handle is captured by value, so the worker never touches the dialog object. It exits
    // with 0 when the post was accepted.
    Thread first(
        [window](std::stop_token) { return PostMessage(window, WM_WORK_DONE, 1, 0) ? 0u : 1u; });
    first.Handle().Wait(kInfinite);
    EXPECT_EQ(first.Handle().ExitCode(), 0u);
    // The message waits in this thread's queue and reaches the dialog only when pumped here.
    MessageQueue::ForCurrentThread()->PumpPending();
    EXPECT_EQ(dialog->log, std::vector<std::string>{"work 1"});

    dialog.reset();  // the object and its window are gone
    // The exit code is turned round: 0 now means the post was refused, which is expected once the
    // window is gone.
    Thread second(
        [window](std::stop_token) { return PostMessage(window, WM_WORK_DONE, 2, 0) ? 1u : 0u; });
    second.Handle().Wait(kInfinite);
    EXPECT_EQ(second.Handle().ExitCode(), 0u);
    EXPECT_EQ(MessageQueue::ForCurrentThread()->PumpPending(), 0u);
}

TEST_F(DialogTest, AHookMayLetTheModalLoopRunUntilTheDialogEnds) {
    ViewerDialog dialog;
    // Declared outside the hook so that the thread object outlives the hook call that creates it.
    std::unique_ptr<Thread> worker;
    ScopedModalHook hook([&](ModalRequest& request) {
        HWND window = request.window;
        // The worker starts only now that the dialog is modal.
        worker = std::make_unique<Thread>([window](std::stop_token) {
            PostMessage(window, WM_WORK_DONE, 1, 0);
            PostMessage(window, WM_WORK_DONE, 99, 0);
            return 0u;
        });
        // The condition is checked between messages, so the pump stops after "work 1" with the
        // message 99 not yet handled.
        EXPECT_TRUE(request.Pump([&] { return !dialog.log.empty(); }, kInfinite));
        EXPECT_EQ(dialog.log, std::vector<std::string>{"work 1"});
        // Lets the modal loop carry on after the hook returns; handling 99 then ends the dialog
        // with IDOK.
        request.keepRunning = true;  // the second message ends the dialog
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"work 1", "work 99"}));
    worker.reset();
}

TEST_F(DialogTest, ModalDialogsDisableTheirOwnerWhileTheyRun) {
    ViewerDialog owner;
    ASSERT_TRUE(owner.Create());
    Dialog password(113, owner.Handle());
    bool ownerEnabled = true;
    ScopedModalHook hook([&](ModalRequest& request) {
        // Has to be read during the modal run, because the owner is enabled again by the time
        // DoModal returns.
        ownerEnabled = IsWindowEnabled(owner.Handle());
        EXPECT_FALSE(UserClick(owner.Handle(), 228)) << "the owner takes no input";
        EXPECT_TRUE(UserType(request.window, 254, "pw"));
        EXPECT_TRUE(UserPressEnter(request.window));  // the default button: OK
    });
    EXPECT_EQ(password.DoModal(), IDOK);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
}

TEST_F(DialogTest, ADamagedTemplateFailsTheDialogWithItsFileAndLine) {
    auto module = std::make_shared<ResourceModule>();
    // The misspelt control class stands on the third line, which is the line the error names. One
    // bad control fails the whole dialog, and DoModal returns -1.
    module->AddFile(
        "dialogs/140_broken.dlg",
        "dialog 140 \"Broken\" 0 0 100 50 popup\nedit 7 \"\" 0 0 1 1\nlisview 8 \"\" 0 0 1 1\n");
    SetResourceModule(module);
    Dialog broken(140);
    EXPECT_EQ(broken.DoModal(), -1);
    EXPECT_EQ(broken.LoadError(), "dialogs/140_broken.dlg:3: unknown control class 'lisview'");
    // With no file for the id there is no line to give, so the error names only the folder and the
    // id.
    Dialog missing(141);
    EXPECT_FALSE(missing.Create());
    EXPECT_EQ(missing.LoadError(), "dialogs: no resource 141");
    EXPECT_FALSE(missing.Handle());
}

TEST_F(DialogTest, ACentredDialogOpensInTheMiddleOfTheScreen) {
    Dialog password(113);
    ASSERT_TRUE(password.Create());
    RECT rect;
    GetWindowRect(password.Handle(), rect);
    // The centre 640, 512 is that of a 1280 by 1024 screen; the tolerance of 1 takes up the
    // rounding when the size is halved.
    EXPECT_NEAR((rect.left + rect.right) / 2, 640, 1);
    EXPECT_NEAR((rect.top + rect.bottom) / 2, 512, 1);
}

TEST_F(DialogTest, RedrawCanBeLockedForAFill) {
    ViewerDialog dialog;
    ASSERT_TRUE(dialog.Create());
    HWND list = dialog.GetDlgItem(261);
    EXPECT_TRUE(IsRedrawOn(list));
    SetRedraw(list, false);
    EXPECT_FALSE(IsRedrawOn(list));
    // Redraw is switched on again first, so that the next check shows the effect of the lock
    // alone.
    SetRedraw(list, true);
    ASSERT_TRUE(LockWindowUpdate(list));
    EXPECT_FALSE(IsRedrawOn(list));
    EXPECT_FALSE(LockWindowUpdate(dialog.GetDlgItem(277)));  // one at a time
    // A null window releases the lock held on the list.
    LockWindowUpdate(HWND());
    EXPECT_TRUE(IsRedrawOn(list));
}

}  // namespace
}  // namespace qm::platform
