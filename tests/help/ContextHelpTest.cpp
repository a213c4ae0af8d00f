/*
 * Checks how dialogs and property pages answer a request for help: with a popup for a control, a
 * right-click menu, or a topic for a help id. Each request goes in as simulated user input or as a
 * plain message, and the outcome is read from PopupText() or from the list in opened. The texts,
 * topics and templates 900 and 901 come from the fixture. Menus and sheets are modal, so a
 * ScopedModalHook that plays the user has to be in place before the call that opens them.
 */
#include <gtest/gtest.h>

#include "help/CHHDialog.h"
#include "help/CHHPropPage.h"
#include "help/CHHPropSheet.h"
#include "help/HelpFixture.h"
#include "platform/win/Geometry.h"
#include "platform/win/ModalHook.h"
#include "platform/win/Styles.h"
#include "platform/win/UserInput.h"

namespace qm::help {
namespace {

using platform::HWND;

class ContextHelpTest : public HelpFixture {};

TEST_F(ContextHelpTest, F1OnAControlShowsItsPopupFromThePopupFile) {
    CHHDialog dialog(900);
    // The control's own id now serves as its topic number, so 1001 finds ".topic 1001" in the
    // popup file.
    dialog.useControlId = 1;
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(platform::UserHelp(dialog.Handle(), 1001));
    EXPECT_EQ(PopupText(), "The name to show.");
    auto popup = platform::CurrentHelpPopup().Lock();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->ClassName(), "hh_popup");
    // Help asked for on the popup itself shows nothing new.
    platform::HELPINFO info;
    // The message carries no control id and names the popup by its handle alone. The dialog still
    // answers 1, for handled, and the old text stays.
    info.iCtrlId = 0;
    info.hItemHandle = popup->Handle();
    EXPECT_EQ(platform::SendMessage(dialog.Handle(), platform::WM_HELP, 0,
                                    reinterpret_cast<platform::LPARAM>(&info)),
              1);
    EXPECT_EQ(PopupText(), "The name to show.");
}

TEST_F(ContextHelpTest, WithoutAnEntryALabelShowsNothingAndATabStopSaysSo) {
    CHHDialog dialog(900);  // useControlId clear, empty table
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(platform::SendMessage(dialog.Handle(), platform::WM_HELP, 0, 0), 0);
    // 1002 is a static without the tabstop style, so a missing entry stays silent; 1003 is an edit
    // with that style and gets the stock sentence.
    platform::UserHelp(dialog.Handle(), 1002);
    EXPECT_EQ(PopupText(), "(none)");
    platform::UserHelp(dialog.Handle(), 1003);
    EXPECT_EQ(PopupText(), "No help information is available for this item.");
    auto* popup = dynamic_cast<platform::HelpPopup*>(platform::CurrentHelpPopup().Lock().get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->FontName(), "MS Sans Serif,8,,");
    platform::RECT edit;
    platform::GetWindowRect(dialog.GetDlgItem(1003), edit);
    // The popup is centred on the control it speaks for: an edit from 20 to 180 across would put
    // it at x 100.
    EXPECT_EQ(popup->Centre(),
              (platform::POINT{(edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2}));
}

// A help table entry wins over the control's own id; 0 asks for none.
class TableDialog : public CHHDialog {
public:
    TableDialog() : CHHDialog(900) { useControlId = 1; }
    const platform::DWORD* GetHelpIds() const override {
        // Pairs of control id and topic, ended by a pair of zeros. 1001 is sent to topic 1002 and
        // so shows the label's text, while 1003 is sent to 0, no topic.
        static const platform::DWORD ids[] = {1001, 1002, 1003, 0, 0, 0};
        return ids;
    }
};

TEST_F(ContextHelpTest, TheHelpTableComesFirst) {
    TableDialog dialog;
    ASSERT_TRUE(dialog.Create());
    platform::UserHelp(dialog.Handle(), 1001);
    // useControlId is set as well, so without the table this would be the text of topic 1001, "The
    // name to show."
    EXPECT_EQ(PopupText(), "A label.");
    platform::UserHelp(dialog.Handle(), 1003);
    EXPECT_EQ(PopupText(), "No help information is available for this item.");
}

TEST_F(ContextHelpTest, ARightClickOnTheBackgroundOffersHelpForTheControlBelow) {
    CHHDialog dialog(900);
    dialog.useControlId = 1;
    ASSERT_TRUE(dialog.Create());
    std::vector<std::string> menus;
    platform::ScopedModalHook hook([&](platform::ModalRequest& request) {
        ASSERT_EQ(request.kind, platform::ModalKind::PopupMenu);
        EXPECT_TRUE(request.window == dialog.Handle());
        // The x position is kept with the item's text to show that the menu opens where the click
        // was.
        menus.push_back(request.menu->Items().at(0).text + " at " + std::to_string(request.x));
        // Stands for the user choosing the item, which leads to the popup checked after the click.
        request.answer = kWhatsThisCommand;
    });
    platform::RECT label;
    platform::GetWindowRect(dialog.GetDlgItem(1002), label);
    // A label takes no clicks: the dialog gets the click over it.
    EXPECT_TRUE(platform::UserRightClick(dialog.Handle(), {label.left + 2, label.top + 2}));
    EXPECT_EQ(menus,
              std::vector<std::string>{"&What's This? at " + std::to_string(label.left + 2)});
    EXPECT_EQ(PopupText(), "A label.");

    platform::RECT client;
    platform::GetWindowRect(dialog.Handle(), client);
    // Three pixels in from the bottom right corner is clear of the controls, which reach only 90
    // of 200 units across and 62 of 100 down.
    platform::UserRightClick(dialog.Handle(), {client.right - 3, client.bottom - 3});
    EXPECT_EQ(menus.size(), 1u);  // nothing under the cursor: no menu
}

TEST_F(ContextHelpTest, ThePagesHelpIdInASheetWithoutOne) {
    CHHPropSheet sheet("Add-on options dialog...");
    // The fixture's context.txt maps this help id to workspace.html. The second page is given
    // none.
    CHHPropPage workspace(901, 0x30000007);
    workspace.useControlId = 1;
    CHHPropPage other(901);
    sheet.AddPage(&workspace);
    sheet.AddPage(&other);
    EXPECT_TRUE(workspace.HasHelpFlag());
    EXPECT_FALSE(other.HasHelpFlag());
    std::vector<bool> helpShown;
    platform::ScopedModalHook hook([&](platform::ModalRequest& request) {
        EXPECT_NE(platform::GetWindowLong(request.window, platform::GWL_EXSTYLE) &
                      platform::WS_EX_CONTEXTHELP,
                  0u);
        HWND help = platform::GetDlgItem(request.window, platform::IDHELP);
        helpShown.push_back(platform::IsWindowVisible(help));
        // The click comes while the first page is active, so that page's topic opens. Moving to
        // the page without a help id then hides the button, which makes helpShown true, false.
        EXPECT_TRUE(platform::UserClick(request.window, platform::IDHELP));
        request.sheet->SetActivePage(1);
        helpShown.push_back(platform::IsWindowVisible(help));
    });
    sheet.DoModal();
    EXPECT_EQ(helpShown, (std::vector<bool>{true, false}));
    EXPECT_EQ(opened, std::vector<std::string>{"workspace.html"});  // the file's default window
    EXPECT_EQ(other.helpId, kNoHelpId);
}

TEST_F(ContextHelpTest, TopicsInThePopupRangeOpenInThePopupWindow) {
    CHHDialog dialog(900);
    // Mapped to pop.html in context.txt. The fixture's opener notes page and window as
    // "page>window", so the text expected below also proves which window was asked for.
    dialog.helpId = 0x20000001;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(platform::SendMessage(dialog.Handle(), platform::WM_COMMANDHELP, 0, 0), 1);
    EXPECT_EQ(opened, std::vector<std::string>{"pop.html>PopupTopicWnd"});
    CHHDialog none(900);
    ASSERT_TRUE(none.Create());
    // Without a help id the command is left unhandled, and opened keeps its one entry from the
    // first dialog.
    EXPECT_EQ(platform::SendMessage(none.Handle(), platform::WM_COMMANDHELP, 0, 0), 0);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ContextHelpTest, WithoutTheHelpModuleNoHelpIsShownAnywhere) {
    platform::SetHelpModuleInstalled(false);
    // SetUp() has already loaded help with the module installed, so it is loaded again to take up
    // the change. TearDown() puts both back.
    LoadContextHelp();
    EXPECT_EQ(HtmlHelpEntry(), nullptr);
    EXPECT_FALSE(WhatsThisMenu());
    CHHDialog dialog(900);
    dialog.useControlId = 1;
    // Both sources of help are set, as in the tests above where help does appear, so the silence
    // below is down to the module.
    dialog.helpId = 0x30000007;
    ASSERT_TRUE(dialog.Create());
    int menus = 0;
    platform::ScopedModalHook hook([&](platform::ModalRequest&) { ++menus; });
    EXPECT_EQ(platform::SendMessage(dialog.Handle(), platform::WM_HELP, 0, 0), 0);
    platform::UserHelp(dialog.Handle(), 1001);
    platform::UserHelp(dialog.Handle(), 1003);
    platform::RECT edit;
    platform::GetWindowRect(dialog.GetDlgItem(1001), edit);
    // A point over control 1001, which has a topic; with the module installed such a click may
    // bring up the menu, and here the hook must count none.
    platform::UserRightClick(dialog.Handle(), {edit.left + 1, edit.top + 1});
    platform::SendMessage(dialog.Handle(), platform::WM_COMMAND, platform::ID_HELP, 0);
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(PopupText(), "(none)");
    EXPECT_TRUE(opened.empty());
}

TEST_F(ContextHelpTest, TheBasesAreMadeByRuntimeClassName) {
    // The cast checks the type that was really made: a null from the factory and an object of
    // another class both end as nullptr here.
    EXPECT_NE(dynamic_cast<CHHDialog*>(CreateByRuntimeClass("CHHDialog").get()), nullptr);
    EXPECT_NE(dynamic_cast<CHHPropPage*>(CreateByRuntimeClass("CHHPropPage").get()), nullptr);
    EXPECT_EQ(CreateByRuntimeClass("CHHPropSheet"), nullptr);  // type information only
    EXPECT_STREQ(CHHPropSheet("x").RuntimeClassName(), "CHHPropSheet");
}

}  // namespace
}  // namespace qm::help
