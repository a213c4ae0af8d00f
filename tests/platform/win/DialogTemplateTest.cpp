/*
 * Checks the parsers for the text forms of dialogs and menus. Each takes the text and a file name,
 * and returns either the parsed result or a failure whose message starts with that name and a line
 * number. Valid texts are checked field by field, and broken ones by the start of their message.
 */
#include <gtest/gtest.h>

#include "platform/win/DialogTemplate.h"
#include "platform/win/Menu.h"
#include "platform/win/Styles.h"

namespace qm::platform {
namespace {

TEST(DialogTemplateTest, ReadsHeaderFontAndControls) {
    // The text mixes in what the parser must cope with: comments on their own line and after a
    // statement, a blank line, escaped quotes in a caption, a negative id and a hexadecimal one.
    const char* text =
        "# a comment line\n"
        "dialog 113 \"Please \\\"Enter\\\" Password\" 1 2 186 50 popup caption contexthelp\n"
        "font \"Courier New\" 10\n"
        "\n"
        "static -1 \"Password:\" 7 9 40 8   # trailing comment\n"
        "edit 254 \"\" 50 7 128 12 tabstop password anchor=7\n"
        "updown 0x100 \"\" 0 0 10 12 buddy=254 setbuddyint\n"
        "button 1 \"OK\" 74 28 50 14 tabstop default\n";
    StatusOr<DialogTemplate> parsed = ParseDialogTemplate(text, "113.dlg");
    ASSERT_TRUE(parsed) << parsed.status().Message();
    const DialogTemplate& dialog = *parsed;
    EXPECT_EQ(dialog.id, 113);
    EXPECT_EQ(dialog.caption, "Please \"Enter\" Password");
    EXPECT_EQ(dialog.x, 1);
    EXPECT_EQ(dialog.cy, 50);
    EXPECT_EQ(dialog.style & (WS_POPUP | WS_CAPTION), WS_POPUP | WS_CAPTION);
    EXPECT_EQ(dialog.exStyle, WS_EX_CONTEXTHELP);
    EXPECT_EQ(dialog.fontFace, "Courier New");
    EXPECT_EQ(dialog.fontSize, 10);
    ASSERT_EQ(dialog.items.size(), 4u);
    EXPECT_EQ(dialog.items[0].className, "Static");
    EXPECT_EQ(dialog.items[0].line, 5);
    const DialogItemTemplate* edit = dialog.Find(254);
    ASSERT_NE(edit, nullptr);
    // Child and visible are not written in the text; the parser adds them to the flags that are.
    EXPECT_EQ(edit->style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_PASSWORD);
    EXPECT_EQ(edit->anchor, 7);
    EXPECT_EQ(dialog.Find(0x100)->buddy, 254);
    // A button's type is a value in the low bits and not a flag of its own, so it is masked out
    // before the comparison.
    EXPECT_EQ(dialog.Find(1)->style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST(DialogTemplateTest, ErrorsNameTheFileAndTheLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "t.dlg:1: no dialog statement"},
        {"control first", "button 1 \"OK\" 0 0 1 1\n", "t.dlg:1: the file must begin"},
        {"unknown class", "dialog 5 \"\" 0 0 1 1\n\nlisview 3 \"\" 0 0 1 1\n",
         "t.dlg:3: unknown control class 'lisview'"},
        {"duplicate id", "dialog 5 \"\" 0 0 1 1\nedit 7 \"\" 0 0 1 1\nbutton 7 \"\" 0 0 1 1\n",
         "t.dlg:3: duplicate control id 7"},
        {"unclosed quote", "dialog 5 \"\" 0 0 1 1\nstatic -1 \"abc 0 0 1 1\n",
         "t.dlg:2: a quote is not closed"},
        {"unknown flag", "dialog 5 \"\" 0 0 1 1\nedit 7 \"\" 0 0 1 1 tabstp\n",
         "t.dlg:2: unknown control flag 'tabstp'"},
        {"bad anchor", "dialog 5 \"\" 0 0 1 1\nedit 7 \"\" 0 0 1 1 anchor=16\n",
         "t.dlg:2: bad flag 'anchor=16'"},
        {"missing size", "dialog 5 \"\" 0 0 1 1\nedit 7 \"\" 0 0 1\n", "t.dlg:2: expected: edit"},
        {"negative size", "dialog 5 \"\" 0 0 1 1\nedit 7 \"\" 0 0 -1 1\n",
         "t.dlg:2: bad position or size '-1'"},
        {"huge id", "dialog 99999999999 \"\" 0 0 1 1\n", "t.dlg:1: bad id"},
        {"lost buddy", "dialog 5 \"\" 0 0 1 1\nupdown 7 \"\" 0 0 1 1 buddy=8\n",
         "t.dlg:2: buddy 8 is not a control here"},
        {"two headers", "dialog 5 \"\" 0 0 1 1\ndialog 6 \"\" 0 0 1 1\n",
         "t.dlg:2: a second dialog statement"},
        {"quoted flag (fuzzer)", "dialog 5 \"\" 0 0 1 1\nedit 7 \"\" 0 0 1 1 \"tabstop\"\n",
         "t.dlg:2: a quoted text where a flag belongs"},
        {"bad dialog flag", "dialog 5 \"\" 0 0 1 1 resizeable\n",
         "t.dlg:1: unknown dialog flag 'resizeable'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusOr<DialogTemplate> dialog = ParseDialogTemplate(c.text, "t.dlg");
        EXPECT_FALSE(dialog);
        const std::string& error = dialog.status().Message();
        // Searching backwards from position 0 can match only at the very start, so the expected
        // text is a prefix and the message may go on after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(DialogTemplateTest, RepeatedMinusOneIdsAreLabels) {
    // An id such as 7 may appear only once, but -1 marks controls nobody looks up, so both labels
    // are kept.
    StatusOr<DialogTemplate> dialog = ParseDialogTemplate(
        "dialog 5 \"\" 0 0 1 1\nstatic -1 \"a\" 0 0 1 1\nstatic -1 \"b\" 0 0 1 1\n", "t.dlg");
    ASSERT_TRUE(dialog) << dialog.status().Message();
    EXPECT_EQ(dialog->items.size(), 2u);
}

TEST(DialogTemplateTest, MenusReadWithNestedPopupsAndReportTheirLine) {
    StatusOr<MenuResource> parsed = ParseMenu(
        "menu 7\npopup \"A\"\n item 1 \"One\"\n popup \"B\"\n  item 2 \"Two\"\n "
        "end\n separator\nend\n",
        "m.menu");
    ASSERT_TRUE(parsed) << parsed.status().Message();
    EXPECT_EQ(parsed->id, 7);
    HMENU menu = parsed->menu;
    HMENU a = GetSubMenu(menu, 0);
    // The three entries are item One, popup B and the separator, which takes a position of its
    // own. Popup B is therefore at position 1.
    ASSERT_EQ(GetMenuItemCount(a), 3);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(a, 1), 0), 2u);
    // Command 2 sits two popups down, so the search has to go into nested menus.
    EXPECT_TRUE(menu->HasCommand(2));

    StatusOr<MenuResource> badId =
        ParseMenu("menu 7\npopup \"A\"\n item x \"One\"\nend\n", "m.menu");
    EXPECT_FALSE(badId);
    EXPECT_EQ(badId.status().Message(), "m.menu:3: bad item id 'x'");
    StatusOr<MenuResource> open = ParseMenu("menu 7\npopup \"A\"\n", "m.menu");
    EXPECT_FALSE(open);
    EXPECT_EQ(open.status().Message(), "m.menu:2: a popup is not ended");
}

}  // namespace
}  // namespace qm::platform
