/*
 * Drives dialog controls the way a user would and checks their state, their text and the
 * notifications they send. The User helpers take the dialog's handle and a control id, and return
 * false when the control would not accept the input. RecordingDialog collects notifications as
 * text in order, so a test can also show that a change made by code sent none. The font and file
 * dialogs are answered by a hook that plays the user's part.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/ComboBox.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListBox.h"
#include "platform/win/ModalHook.h"
#include "platform/win/Styles.h"
#include "platform/win/TreeView.h"
#include "platform/win/UpDown.h"
#include "platform/win/UserInput.h"
#include "platform/win/WaitCursor.h"
#include "res/embed/Resources.h"
#include "support/TempDir.h"

namespace qm::platform {
namespace {

// Records the notifications its controls send.
class RecordingDialog : public Dialog {
public:
    explicit RecordingDialog(int id) : Dialog(id) {}
    std::vector<std::string> seen;

protected:
    bool OnCommand(int id, unsigned code) override {
        seen.push_back("command " + std::to_string(id) + "/" + std::to_string(code));
        return true;
    }
    bool OnNotify(int id, NMHDR& header, LRESULT&) override {
        std::string text = "notify " + std::to_string(id);
        // The header is read as the larger tree structure only after its code shows that it is a
        // tree's selection change.
        if (header.code == TVN_SELCHANGED) {
            text += " item " + std::to_string(reinterpret_cast<NMTREEVIEW&>(header).itemNew);
        }
        seen.push_back(text);
        return true;
    }
};

class ControlsTest : public ::testing::Test {
protected:
    // Runs before each test body, so the resources are in place before a dialog is created by its
    // number or a bitmap is loaded.
    void SetUp() override { res::Install(); }
};

TEST_F(ControlsTest, ListBoxesSelectSeveralItemsWithACaret) {
    RecordingDialog dialog(109);
    ASSERT_TRUE(dialog.Create());
    auto* available = dialog.Item<ListBox>(204);
    for (const char* name : {"file name", "file directory", "file extension"}) {
        available->AddString(name);
    }
    EXPECT_EQ(available->GetText(1), "file directory");  // unsorted: in order
    // Picking rows 0 and 2 leaves the caret on the last one picked, and the current selection
    // follows it.
    EXPECT_TRUE(UserSelectRows(dialog.Handle(), 204, {0, 2}));
    EXPECT_EQ(available->GetSelItems(), (std::vector<int>{0, 2}));
    EXPECT_EQ(available->GetCaretIndex(), 2);
    EXPECT_EQ(available->GetCurSel(), 2);
    // Removing row 0 moves the later rows up, so the selection and the caret both go from 2 to 1
    // and stay on the same text.
    available->DeleteString(0);
    EXPECT_EQ(available->GetSelItems(), std::vector<int>{1});
    EXPECT_EQ(available->GetCaretIndex(), 1);
    available->InsertString(0, "search keyword");
    EXPECT_EQ(available->GetCaretIndex(), 2);  // still on "file extension"
    EXPECT_EQ(available->GetText(available->GetCaretIndex()), "file extension");
    // The user's pick of two rows sends one notification, code 1 (LBN_SELCHANGE). Adding, deleting
    // and inserting by code send none.
    EXPECT_EQ(dialog.seen, std::vector<std::string>{"command 204/1"});

    RecordingDialog about(106);
    ASSERT_TRUE(about.Create());
    auto* addins = about.Item<ListBox>(249);
    addins->AddString("quillmark");
    addins->AddString("Beta");
    addins->AddString("alpha");
    EXPECT_EQ(addins->GetText(0), "alpha");  // sorted, ignoring case
    EXPECT_EQ(addins->GetText(1), "Beta");
    EXPECT_FALSE(UserSelectRows(about.Handle(), 249, {0, 1}));  // one selection only
}

TEST_F(ControlsTest, ComboBoxesSortAndOnlyADropDownTakesTyping) {
    RecordingDialog dialog(105);
    ASSERT_TRUE(dialog.Create());
    auto* names = dialog.Item<ComboBox>(277);
    names->AddString("zeta");
    names->AddString("Alpha");
    EXPECT_EQ(names->GetLBText(0), "Alpha");
    EXPECT_TRUE(UserType(dialog.Handle(), 277, "typed"));
    EXPECT_EQ(names->Text(), "typed");
    // The typed text is not picked from the list, so no entry counts as selected.
    EXPECT_EQ(names->GetCurSel(), CB_ERR);

    auto* kinds = dialog.Item<ComboBox>(273);
    kinds->AddString("std::vector");
    kinds->AddString("std::list");
    EXPECT_EQ(kinds->GetLBText(0), "std::vector");  // unsorted
    EXPECT_FALSE(UserType(dialog.Handle(), 273, "x"));
    EXPECT_TRUE(UserPick(dialog.Handle(), 273, 1));
    EXPECT_EQ(kinds->Text(), "std::list");
    // Code 5 is CBN_EDITCHANGE and code 1 is CBN_SELCHANGE. The refused typing into 273 leaves no
    // trace.
    EXPECT_EQ(dialog.seen, (std::vector<std::string>{"command 277/5", "command 273/1"}));
}

TEST_F(ControlsTest, EditsLimitAndFilterWhatIsTyped) {
    RecordingDialog dialog(105);
    ASSERT_TRUE(dialog.Create());
    auto* from = dialog.Item<Edit>(222);
    from->LimitText(8);
    EXPECT_TRUE(UserType(dialog.Handle(), 222, "12a34567890"));
    // The letter is dropped without using up the limit: 1234567890 remains and is cut to eight
    // digits.
    EXPECT_EQ(from->Text(), "12345678");
    SetWindowText(from->Handle(), "12345678");  // unchanged: no notification
    // 768 is EN_CHANGE, sent once for the whole typed text and not once for each character.
    EXPECT_EQ(dialog.seen, std::vector<std::string>{"command 222/768"});
    EnableWindow(from->Handle(), false);
    EXPECT_FALSE(UserType(dialog.Handle(), 222, "1"));
}

TEST_F(ControlsTest, APasswordShowsOnlyStars) {
    RecordingDialog dialog(113);
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(UserType(dialog.Handle(), 254, "secret"));
    EXPECT_EQ(dialog.Item<Edit>(254)->Text(), "secret");
    // Only what is displayed is masked; Text still gives the password itself to the code that
    // checks it.
    EXPECT_EQ(dialog.Item<Edit>(254)->DisplayText(), "******");
    EXPECT_EQ(dialog.Item<Edit>(222), nullptr);
}

TEST_F(ControlsTest, TreeItemsCarryImagesAndDataAndNotifyTheirSelection) {
    RecordingDialog dialog(112);
    ASSERT_TRUE(dialog.Create());
    auto* tree = dialog.Item<TreeView>(258);
    StatusOr<HBITMAP> bitmap = res::Module()->LoadBitmap(102);
    ASSERT_TRUE(bitmap) << bitmap.status().Message();
    tree->SetImageList(std::make_shared<ImageList>(*bitmap, 18, 4, RGB(255, 0, 255)));
    // With three images, index 2, which the header item uses below, is the last valid one.
    EXPECT_EQ(tree->GetImageList()->GetImageCount(), 3);
    HTREEITEM project = tree->InsertItem("demo.dsp", 0, 0);
    HTREEITEM header = tree->InsertItem("main.h", 2, 2, project);
    tree->SetItemData(header, 7);
    EXPECT_EQ(tree->GetChildren(TVI_ROOT), std::vector<HTREEITEM>{project});
    EXPECT_EQ(tree->GetChildren(project), std::vector<HTREEITEM>{header});
    EXPECT_EQ(tree->GetParentItem(header), project);
    int image = 0, selected = 0;
    ASSERT_TRUE(tree->GetItemImage(header, image, selected));
    EXPECT_EQ(image, 2);
    EXPECT_TRUE(UserSelectTreeItem(dialog.Handle(), 258, header));
    EXPECT_EQ(tree->GetSelectedItem(), header);
    EXPECT_EQ(tree->GetItemData(tree->GetSelectedItem()), 7u);
    // The header was inserted second and its handle is 2. Inserting the items and setting data
    // send nothing; only the user's selection does.
    EXPECT_EQ(dialog.seen, std::vector<std::string>{"notify 258 item 2"});
    // 99 is the handle of no item, so nothing is inserted under it and the result is the null
    // handle.
    EXPECT_EQ(tree->InsertItem("lost", 1, 1, 99), 0u);
}

TEST_F(ControlsTest, AnUpDownShowsItsPositionInItsBuddyWithinItsRange) {
    RecordingDialog dialog(109);
    ASSERT_TRUE(dialog.Create());
    auto* spin = dialog.Item<UpDown>(282);
    ASSERT_TRUE(spin->GetBuddy() == dialog.GetDlgItem(253));
    spin->SetRange32(10000, 100000);
    // 5 lies below the range, so the position becomes 10000, and the buddy shows it without a
    // thousands separator.
    spin->SetPos(5);
    EXPECT_EQ(GetWindowText(dialog.GetDlgItem(253)), "10000");
    EXPECT_TRUE(UserSpin(dialog.Handle(), 282, 3));
    EXPECT_EQ(spin->GetPos(), 10003);
    // The position is read back from the buddy's text, so 999999 typed there counts as the upper
    // bound, 100000.
    UserType(dialog.Handle(), 253, "999999");
    EXPECT_EQ(spin->GetPos(), 100000);
}

TEST_F(ControlsTest, TheFontDialogChangesFontAndColourOnlyOnOk) {
    LOGFONT font;
    font.lfHeight = -12;
    CHOOSEFONT request;
    request.lpLogFont = &font;
    request.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    int answer = IDCANCEL;
    // The hook captures the answer by reference, so the same edits are first cancelled and then
    // confirmed.
    ScopedModalHook hook([&](ModalRequest& modal) {
        ASSERT_EQ(modal.kind, ModalKind::FontDialog);
        EXPECT_EQ(modal.font->lfHeight, -12);
        modal.font->lfHeight = -20;
        modal.font->lfUnderline = 1;
        *modal.colour = RGB(255, 0, 0);
        modal.answer = answer;
    });
    // The hook has changed the height to -20 by now, but a cancelled dialog must leave the
    // caller's font at -12.
    EXPECT_FALSE(ChooseFont(request));
    EXPECT_EQ(font.lfHeight, -12);
    answer = IDOK;
    EXPECT_TRUE(ChooseFont(request));
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(request.rgbColors, RGB(255, 0, 0));
}

TEST_F(ControlsTest, TheFileDialogAcceptsOnlyExistingFiles) {
    test::TempDir dir;
    dir.Write("Quillmark.chm", "");
    std::string chosen;
    // The chosen name is captured by reference too, so each case below sets what the user picks.
    ScopedModalHook hook([&](ModalRequest& modal) {
        ASSERT_EQ(modal.kind, ModalKind::FileDialog);
        EXPECT_EQ(modal.file->file, "Quillmark.chm");
        modal.file->file = chosen;
        modal.answer = IDOK;
    });
    OPENFILENAME request;
    request.filter = "HTML Help Files (*.chm)|*.chm||";
    request.defaultExtension = ".chm";
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // "Quillmark" is accepted because the default extension completes it to the file written
    // above. "Missing.chm" names no file, so the call fails although the hook answers OK.
    for (const auto& [name, accepted] : {std::pair{std::string("Quillmark"), true},
                                         std::pair{std::string("Missing.chm"), false}}) {
        SCOPED_TRACE(name);
        // An accepted choice overwrites this field with the full path, while the hook expects the
        // short name at the start of each case.
        request.file = "Quillmark.chm";
        chosen = dir.Dir() + name;
        EXPECT_EQ(GetOpenFileName(request), accepted);
        if (accepted) {
            EXPECT_EQ(request.file, dir.Dir() + "Quillmark.chm");
        }
    }
}

TEST_F(ControlsTest, TheWaitCursorCountsNestedWaits) {
    EXPECT_FALSE(IsWaitCursorShown());
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            EXPECT_TRUE(IsWaitCursorShown());
        }
        // The inner wait has ended only its own count, so the outer one still shows the cursor.
        EXPECT_TRUE(IsWaitCursorShown());
    }
    EXPECT_FALSE(IsWaitCursorShown());
    EndWaitCursor();  // one end too many does not go below zero
    // Had the count dropped to -1, this begin would only bring it back to 0 and the cursor would
    // stay hidden.
    BeginWaitCursor();
    EXPECT_TRUE(IsWaitCursorShown());
    EndWaitCursor();
}

}  // namespace
}  // namespace qm::platform
