/*
 * Checks the output window from two sides: the panes as a plain store of lines, and the
 * application with its window tree, where clicks and commands arrive as messages. Text is appended
 * to a named pane, and a window reads it by line position, takes it whole or has it streamed. The
 * selected pane links the two sides, since a click on the tab strip sets it and the clear command
 * acts on it.
 */
#include <gtest/gtest.h>

#include "host/api/IOutputLines.h"
#include "host/standin/ide/Application.h"
#include "platform/win/ActiveWindow.h"
#include "platform/win/Geometry.h"
#include "platform/win/MouseMessages.h"
#include "platform/win/WinTypes.h"

namespace qm::host::standin {
namespace {

using namespace platform;

TEST(OutputWindow, TabsInOrderAndClicksSelectTheTabUnderThem) {
    auto ide = ComObject<IApplication>::Make<Application>();
    const auto& strip = ide->Frame().tabStrip;
    EXPECT_EQ(ide->Panes().Names(),
              (std::vector<std::string>{"Build", "Debug", "Find in Files 1", "Find in Files 2",
                                        "Results", "SQL Debugging", "Macro"}));
    EXPECT_EQ(strip->Text(), "Build");
    struct Case {
        int x;
        const char* tab;
    };
    // The cases run in order on one window, so each starts from the tab the last one selected.
    // That is why a click beyond the seventh tab still expects "Macro". The last case hits the
    // very first pixel of tab 4, counted from 0, and must not fall to tab 3.
    const Case cases[] = {
        {8, "Build"},
        {OutputTabStrip::kTabWidth + 8, "Debug"},
        {6 * OutputTabStrip::kTabWidth + 8, "Macro"},
        {7 * OutputTabStrip::kTabWidth + 8, "Macro"},  // beyond the last tab: nothing changes
        {4 * OutputTabStrip::kTabWidth, "Results"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SendMessage(strip->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 4));
        SendMessage(strip->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(c.x, 4));
        EXPECT_EQ(strip->Text(), c.tab);
        EXPECT_EQ(ide->Panes().Selected(), c.tab);
    }
    // A move without the button held selects nothing.
    SendMessage(strip->Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(8, 4));
    // The loop ended on "Results". Position 8 lies on "Build", so a press taken without the button
    // flag would have changed the tab.
    EXPECT_EQ(strip->Text(), "Results");
}

TEST(OutputWindow, PrintsGoToMacroAndTheClearCommandEmptiesTheSelectedPane) {
    auto ide = ComObject<IApplication>::Make<Application>();
    // The text comes in as UTF-16 and is kept as UTF-8, so the one unit U+00E9 is stored as the
    // two bytes C3 A9.
    ide->PrintToOutputWindow(u"first \u00e9");
    ide->PrintToOutputWindow(u"second");
    EXPECT_EQ(ide->Panes().Lines("Macro"), (std::vector<std::string>{"first \xc3\xa9", "second"}));
    ide->Panes().Append("Build", "compiling");
    HWND main = ide->Frame().main->Handle();
    SendMessage(main, WM_COMMAND, 34570, 0);  // "Build" is selected
    EXPECT_TRUE(ide->Panes().Lines("Build").empty());
    EXPECT_EQ(ide->Panes().Lines("Macro").size(), 2u);
    // Panes are counted from 0 in the order of their names, so 6 is "Macro".
    ide->Panes().Select(6);
    SendMessage(main, WM_COMMAND, 34570, 0);
    EXPECT_TRUE(ide->Panes().Lines("Macro").empty());
}

TEST(OutputWindow, AWindowCatchesUpFromWhereItWasAndStartsOverAfterAClear) {
    OutputPanes panes;
    // A value other than 0, so that the check below proves the call sets it.
    std::size_t clears = 9;
    EXPECT_TRUE(panes.LinesFrom("Macro", 0, clears).empty());
    EXPECT_EQ(clears, 0u);
    panes.Append("Macro", "one");
    panes.Append("Macro", "two");
    // The position is the number of lines the reader already has: with 1 it gets the second line,
    // with 2 nothing. A position past the end, such as 7, also gives nothing.
    EXPECT_EQ(panes.LinesFrom("Macro", 1, clears), std::vector<std::string>{"two"});
    EXPECT_TRUE(panes.LinesFrom("Macro", 2, clears).empty());
    EXPECT_TRUE(panes.LinesFrom("Macro", 7, clears).empty());
    panes.Clear("Macro");
    panes.Append("Macro", "three");
    // After a clear the positions begin at 0 again. The clear count has gone from 0 to 1, which
    // tells a reader that the lines it holds are out of date.
    EXPECT_EQ(panes.LinesFrom("Macro", 0, clears), std::vector<std::string>{"three"});
    EXPECT_EQ(clears, 1u);
    EXPECT_TRUE(panes.LinesFrom("No such pane", 0, clears).empty());
}

TEST(OutputWindow, BlocksOfLinesAreLinesOfThePaneAndTheTextIsHandedOver) {
    auto ide = ComObject<IApplication>::Make<Application>();
    auto lines = ComPtr<IApplication>(ide).As<IOutputLines>();
    ASSERT_TRUE(lines);
    ide->PrintToOutputWindow(u"banner");
    EXPECT_EQ(lines->PrintLinesToOutputWindow("one\ntwo\n"), S_OK);
    EXPECT_EQ(lines->PrintLinesToOutputWindow(""), S_OK);
    // A line end closes a line and does not begin another, so "two\n" leaves no empty line behind,
    // but "\n\n" gives one. The last line counts even without an end.
    EXPECT_EQ(lines->PrintLinesToOutputWindow("three\n\nlast without its end"), S_OK);
    EXPECT_EQ(
        ide->Panes().Lines("Macro"),
        (std::vector<std::string>{"banner", "one", "two", "three", "", "last without its end"}));
    std::size_t clears = 0;
    EXPECT_EQ(ide->Panes().LinesFrom("Macro", 4, clears),
              (std::vector<std::string>{"", "last without its end"}));
    // Each line gets an end, also the one that came without, and taking the text empties the pane.
    EXPECT_EQ(ide->Panes().TakeText("Macro"), "banner\none\ntwo\nthree\n\nlast without its end\n");
    EXPECT_TRUE(ide->Panes().Lines("Macro").empty());
}

TEST(OutputWindow, AStreamedPaneHandsEverythingOnAndKeepsNothing) {
    OutputPanes panes;
    panes.Append("Macro", "kept before");
    std::string shown;
    int clears = 0;
    bool accept = true;
    // The callbacks hold references to locals, so they may run only while those live. The line
    // kept before is not replayed: the shown text begins with "one".
    panes.StreamTo("Macro", {[&](std::string_view text) {
                                 shown += text;
                                 return accept;
                             },
                             [&] { ++clears; }});
    EXPECT_TRUE(panes.Append("Macro", "one"));
    EXPECT_TRUE(panes.AppendLines("Macro", "two\nthree"));
    panes.Clear("Macro");
    EXPECT_TRUE(panes.Append("Build", "elsewhere"));  // other panes keep their lines
    EXPECT_EQ(shown, "one\ntwo\nthree\n");
    EXPECT_EQ(clears, 1);
    EXPECT_TRUE(panes.Lines("Macro").empty());
    EXPECT_EQ(panes.Lines("Build"), std::vector<std::string>{"elsewhere"});
    // The lines still reach the callback, as the final text shows; its false result is handed back
    // to whoever appends.
    accept = false;  // a stream that cannot show the lines says so
    EXPECT_FALSE(panes.AppendLines("Macro", "four\n"));
    EXPECT_FALSE(panes.Append("Macro", "five"));

    panes.StreamTo("Macro", {});  // kept again from here on
    EXPECT_TRUE(panes.Append("Macro", "six"));
    EXPECT_EQ(panes.Lines("Macro"), std::vector<std::string>{"six"});
    EXPECT_EQ(shown, "one\ntwo\nthree\nfour\nfive\n");
}

TEST(OutputWindow, TheHierarchyTheAddInLooksFor) {
    auto ide = ComObject<IApplication>::Make<Application>(1002);
    HWND main = ide->Frame().main->Handle();
    // Walks down by control id, four levels from the main window; the first id is the number given
    // to the application.
    HWND strip = GetDlgItem(GetDlgItem(GetDlgItem(GetDlgItem(main, 1002), 29184), 29184), 59904);
    EXPECT_TRUE(strip == ide->Frame().tabStrip->Handle());
    EXPECT_FALSE(GetDlgItem(main, 1000).IsWindow());
    EXPECT_TRUE(GetActiveWindow() == main);
    EXPECT_FALSE(IsWindowVisible(main));
    ide->Show();
    // Only the main window was shown, yet the strip deep below it now counts as visible.
    EXPECT_TRUE(IsWindowVisible(strip));
}

}  // namespace
}  // namespace qm::host::standin
