/*
 * Checks the exchange between dialog members and controls. A dialog lists its bindings once in
 * DoDataExchange, and the same list runs in both directions: Create and UpdateData(false) write
 * members to controls, UpdateData(true) reads them back. The steps run in order, and the first
 * refusal shows a message box, sets the focus to the control and ends the exchange, so the
 * bindings after it keep their old values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListBox.h"
#include "platform/win/ModalHook.h"
#include "platform/win/UserInput.h"
#include "res/embed/Resources.h"

namespace qm::platform {
namespace {

// Find/Copy's controls bound to members in both directions.
class FindDialog : public Dialog {
public:
    FindDialog() : Dialog(116) {}
    int direction = 1;  // 0 up, 1 down
    int view = 0;       // 0 XML, 1 simple
    int regexp = 1;
    std::string search = "needle";

protected:
    // Each radio binding names the first button of its group and holds an index: direction 1
    // checks 220, the button after 274. DDV_MaxChars must directly follow the binding of search,
    // because it checks the value just exchanged and a refusal puts the focus on that control.
    void DoDataExchange(DataExchange& dx) override {
        DDX_Radio(dx, 274, direction);
        DDX_Radio(dx, 285, view);
        DDX_Check(dx, 260, regexp);
        DDX_CBString(dx, 236, search);
        DDV_MaxChars(dx, search, 10);
    }
};

class DataExchangeTest : public ::testing::Test {
protected:
    void SetUp() override { res::Install(); }
};

TEST_F(DataExchangeTest, MembersGoToTheControlsAndComeBack) {
    FindDialog dialog;
    ASSERT_TRUE(dialog.Create());  // WM_INITDIALOG shows the members
    HWND window = dialog.Handle();
    EXPECT_EQ(dialog.Item<Button>(274)->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(dialog.Item<Button>(220)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(dialog.Item<Button>(285)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(dialog.Item<Button>(260)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(GetWindowText(dialog.GetDlgItem(236)), "needle");
    // While showing, DDV_MaxChars also sets the limit for typing in the control.
    EXPECT_EQ(dialog.Item<ComboBox>(236)->Limit(), 10u);

    // 274 and 286 are the first and second of their groups, giving 0 and 1. The click on 260 turns
    // the checked box off.
    UserClick(window, 274);
    UserClick(window, 286);
    UserClick(window, 260);
    UserType(window, 236, "pin");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.direction, 0);
    EXPECT_EQ(dialog.view, 1);
    EXPECT_EQ(dialog.regexp, 0);
    EXPECT_EQ(dialog.search, "pin");
}

TEST_F(DataExchangeTest, RefusalsNameTheRuleAndStopTheExchange) {
    FindDialog dialog;
    ASSERT_TRUE(dialog.Create());
    std::vector<std::string> boxes;
    ScopedModalHook hook([&](ModalRequest& request) { boxes.push_back(request.text); });
    SetWindowText(dialog.GetDlgItem(236), "much too long");  // a program is not held to the limit
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(boxes, std::vector<std::string>{"Please enter no more than 10 characters."});
    EXPECT_TRUE(GetFocus() == dialog.GetDlgItem(236));

    class NumberDialog : public Dialog {
    public:
        NumberDialog() : Dialog(109) {}
        int parse = 10000;
        int show = 20000;
        void DoDataExchange(DataExchange& dx) override {
            DDX_Text(dx, 253, parse);
            DDX_Text(dx, 263, show);
        }
    } numbers;
    ASSERT_TRUE(numbers.Create());
    EXPECT_EQ(GetWindowText(numbers.GetDlgItem(263)), "20000");
    // "12x" is refused at the first binding, so the 30000 waiting in 263 is not read and show
    // stays at 20000.
    SetWindowText(numbers.GetDlgItem(253), "12x");
    SetWindowText(numbers.GetDlgItem(263), "30000");
    EXPECT_FALSE(numbers.UpdateData(true));
    EXPECT_EQ(boxes.back(), "Please enter an integer.");
    EXPECT_EQ(numbers.show, 20000);  // the rest of the exchange did not run
    // Spaces around the number and a leading plus sign are accepted.
    SetWindowText(numbers.GetDlgItem(253), " +15000 ");
    EXPECT_TRUE(numbers.UpdateData(true));
    EXPECT_EQ(numbers.parse, 15000);
    EXPECT_EQ(numbers.show, 30000);
}

TEST_F(DataExchangeTest, ListAndComboIndexes) {
    class Lists : public Dialog {
    public:
        Lists() : Dialog(105) {}
        int kind = 1;
        void DoDataExchange(DataExchange& dx) override { DDX_CBIndex(dx, 273, kind); }
    } dialog;
    ASSERT_TRUE(dialog.Create());
    auto* kinds = dialog.Item<ComboBox>(273);
    kinds->AddString("std::list");
    kinds->AddString("std::map");
    // Create already showed kind, but the list was empty then and had no row 1 to select. It has
    // to be shown again once the strings are there.
    dialog.UpdateData(false);
    EXPECT_EQ(kinds->GetCurSel(), 1);
    EXPECT_EQ(kinds->Text(), "std::map");
    UserPick(dialog.Handle(), 273, 0);
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.kind, 0);
}

}  // namespace
}  // namespace qm::platform
