/*
 * Checks how IdeWindows finds the IDE's main window and output tab strip, starting from the active
 * window, and how it reads the IDE's add-in list from the registry. The window tests build a
 * window tree, make one window active and then create the IdeWindows object; the list tests just
 * write registry keys.
 */
#include <gtest/gtest.h>

#include "addin/IdeWindows.h"
#include "host/standin/ide/Application.h"
#include "platform/registry/RegistryFixture.h"
#include "platform/registry/RegistryText.h"
#include "platform/win/ActiveWindow.h"

namespace qm::addin {
namespace {

using namespace platform;
using host::standin::Application;

TEST(IdeWindows, FindsTheOutputTabStripUnderWhicheverDockBarHoldsIt) {
    for (int dock = 1000; dock <= 1003; ++dock) {
        SCOPED_TRACE(dock);
        auto ide = ComObject<host::IApplication>::Make<Application>(dock);
        SetActiveWindow(ide->Frame().tabStrip->Handle());  // any window of the IDE will do
        // Created after the active window is set, as that window is the starting point of the
        // search.
        IdeWindows windows;
        EXPECT_TRUE(windows.MainWindow() == ide->Frame().main->Handle());
        EXPECT_TRUE(windows.OutputTabStrip() == ide->Frame().tabStrip->Handle());
        EXPECT_EQ(GetDlgItem(windows.MainWindow(), dock == 1000 ? 1002 : 1000).IsWindow(), false);
    }
}

TEST(IdeWindows, NoTabStripWithoutTheChainAndNoMainWindowWithoutAnActiveWindow) {
    auto main = Window::Create<Window>(HWND(), "Frame", 0, "IDE");
    auto dock = Window::Create<Window>(main->Handle(), "Dock", 1002, "");
    Window::Create<Window>(dock->Handle(), "Frame", 0x7200, "");  // the second frame is missing
    SetActiveWindow(main->Handle());
    IdeWindows windows;
    EXPECT_FALSE(windows.OutputTabStrip().IsWindow());
    // With no active window there is nothing to climb from, so both results are not windows.
    SetActiveWindow(HWND());
    IdeWindows none;
    EXPECT_FALSE(none.MainWindow().IsWindow());
    EXPECT_FALSE(none.OutputTabStrip().IsWindow());
}

class IdeAddInList : public RegistryFixture {
protected:
    static void AddIn(const std::string& name, const char* value) {
        std::string key = std::string(kIdeAddInsKey) + "\\" + name;
        if (value == nullptr) {
            // A named value creates the key while its default value stays absent.
            RegSetText(HKEY_CURRENT_USER, key, "Filename", "x");
        } else {
            RegSetText(HKEY_CURRENT_USER, key, nullptr, value);
        }
    }
};

TEST_F(IdeAddInList, ListsInstalledAndEnabledAddIns) {
    AddIn("Alpha.DSAddIn.1", "1");
    AddIn("Beta.DSAddIn.1", "0");
    // Text after the 1 does not matter: "1 (on)" counts as enabled.
    AddIn("Gamma.DSAddIn.1", "1 (on)");
    IdeWindows windows;
    EXPECT_EQ(windows.EnabledAddIns(),
              (std::vector<std::string>{"Alpha.DSAddIn.1", "Gamma.DSAddIn.1"}));
    EXPECT_EQ(windows.InstalledAddIns(),
              (std::vector<std::string>{"Alpha.DSAddIn.1", "Beta.DSAddIn.1", "Gamma.DSAddIn.1"}));
}

TEST_F(IdeAddInList, StopsAtAnAddInWithoutADefaultValue) {
    AddIn("Alpha.DSAddIn.1", "1");
    AddIn("Beta.DSAddIn.1", nullptr);
    AddIn("Gamma.DSAddIn.1", "1");
    IdeWindows windows;
    // Beta is still listed, but the walk ends with it. Gamma is left out of both lists although
    // its value is "1".
    EXPECT_EQ(windows.InstalledAddIns(),
              (std::vector<std::string>{"Alpha.DSAddIn.1", "Beta.DSAddIn.1"}));
    EXPECT_EQ(windows.EnabledAddIns(), std::vector<std::string>{"Alpha.DSAddIn.1"});
}

// A missing list key gives empty lists, not an error.
TEST_F(IdeAddInList, NoListWithoutTheKey) {
    IdeWindows windows;
    EXPECT_TRUE(windows.InstalledAddIns().empty());
    EXPECT_TRUE(windows.EnabledAddIns().empty());
}

}  // namespace
}  // namespace qm::addin
