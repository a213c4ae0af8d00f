#include <gtest/gtest.h>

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
    EXPECT_EQ(strip->Text(), "Results");
}

TEST(OutputWindow, PrintsGoToMacroAndTheClearCommandEmptiesTheSelectedPane) {
    auto ide = ComObject<IApplication>::Make<Application>();
    ide->PrintToOutputWindow(u"first \u00e9");
    ide->PrintToOutputWindow(u"second");
    EXPECT_EQ(ide->Panes().Lines("Macro"), (std::vector<std::string>{"first \xc3\xa9", "second"}));
    ide->Panes().Append("Build", "compiling");
    HWND main = ide->Frame().main->Handle();
    SendMessage(main, WM_COMMAND, 34570, 0);  // "Build" is selected
    EXPECT_TRUE(ide->Panes().Lines("Build").empty());
    EXPECT_EQ(ide->Panes().Lines("Macro").size(), 2u);
    ide->Panes().Select(6);
    SendMessage(main, WM_COMMAND, 34570, 0);
    EXPECT_TRUE(ide->Panes().Lines("Macro").empty());
}

TEST(OutputWindow, AWindowCatchesUpFromWhereItWasAndStartsOverAfterAClear) {
    OutputPanes panes;
    std::size_t clears = 9;
    EXPECT_TRUE(panes.LinesFrom("Macro", 0, clears).empty());
    EXPECT_EQ(clears, 0u);
    panes.Append("Macro", "one");
    panes.Append("Macro", "two");
    EXPECT_EQ(panes.LinesFrom("Macro", 1, clears), std::vector<std::string>{"two"});
    EXPECT_TRUE(panes.LinesFrom("Macro", 2, clears).empty());
    EXPECT_TRUE(panes.LinesFrom("Macro", 7, clears).empty());
    panes.Clear("Macro");
    panes.Append("Macro", "three");
    EXPECT_EQ(panes.LinesFrom("Macro", 0, clears), std::vector<std::string>{"three"});
    EXPECT_EQ(clears, 1u);
    EXPECT_TRUE(panes.LinesFrom("No such pane", 0, clears).empty());
}

TEST(OutputWindow, TheHierarchyTheAddInLooksFor) {
    auto ide = ComObject<IApplication>::Make<Application>(1002);
    HWND main = ide->Frame().main->Handle();
    HWND strip = GetDlgItem(GetDlgItem(GetDlgItem(GetDlgItem(main, 1002), 29184), 29184), 59904);
    EXPECT_TRUE(strip == ide->Frame().tabStrip->Handle());
    EXPECT_FALSE(GetDlgItem(main, 1000).IsWindow());
    EXPECT_TRUE(GetActiveWindow() == main);
    EXPECT_FALSE(IsWindowVisible(main));
    ide->Show();
    EXPECT_TRUE(IsWindowVisible(strip));
}

}  // namespace
}  // namespace qm::host::standin
