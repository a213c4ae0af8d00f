#include <gtest/gtest.h>

#include "options/placement/Placement.h"
#include "platform/registry/Registry.h"
#include "platform/win/Dialog.h"
#include "platform/win/Geometry.h"
#include "res/embed/Resources.h"
#include "support/TempDir.h"

namespace qm::options {
namespace {

using platform::RECT;

class PlacementTest : public ::testing::Test {
protected:
    // SWP_NOSIZE makes the two zero sizes ignored, so the dialog keeps the size it was created
    // with and resource records that size at 300, 200. If Create fails, the fatal assertion keeps
    // the test body from running.
    void SetUp() override {
        res::Install();
        ASSERT_TRUE(dialog.Create());
        platform::SetWindowPos(dialog.Handle(), platform::HWND(), 300, 200, 0, 0,
                               platform::SWP_NOSIZE);
        platform::GetWindowRect(dialog.Handle(), resource);
    }
    RECT Rect() const {
        RECT rect;
        platform::GetWindowRect(dialog.Handle(), rect);
        return rect;
    }
    platform::Dialog dialog{116};
    RECT resource;
};

TEST_F(PlacementTest, SavedRectanglesPlaceTheWindow) {
    const int w = resource.Width();
    const int h = resource.Height();
    struct Case {
        const char* name;
        SavedRect saved;
        RECT expected;
    };
    const Case cases[] = {
        {"first opening: top left, resource size", {0, 0, 0, 0}, {0, 0, w, h}},
        {"a saved rectangle", {10, 20, 610, 420}, {10, 20, 610, 420}},
        {"zero width still resizes", {50, 60, 50, 460}, {50, 60, 50, 460}},
        {"wholly off every screen", {3000, 100, 3600, 400}, {0, 0, w, h}},
        {"partly on the screen", {1200, 900, 1800, 1300}, {1200, 900, 1800, 1300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetWindowPos(dialog.Handle(), platform::HWND(), resource.left, resource.top, w, h,
                               0);
        SettingsSection section(Keys::kFindCopyDialog, nullptr);
        section.SetPlacement(c.saved);
        ApplyPlacement(section, dialog.Handle());
        EXPECT_EQ(Rect(), c.expected);
    }
}

TEST_F(PlacementTest, ASecondScreenKeepsItsWindows) {
    platform::SetScreens({RECT{0, 0, 1280, 1024}, RECT{1280, 0, 2560, 1024}});
    SettingsSection section(Keys::kFindCopyDialog, nullptr);
    section.SetPlacement(SavedRect{1500, 100, 2000, 400});
    ApplyPlacement(section, dialog.Handle());
    platform::SetScreens({RECT{0, 0, 1280, 1024}});
    EXPECT_EQ(Rect(), (RECT{1500, 100, 2000, 400}));
}

TEST_F(PlacementTest, ARectangleGoesThroughTheStoreAndComesBack) {
    test::TempDir dir;
    platform::RegistryUseFile(dir.Dir() + "registry.reg");
    {
        SettingsStore store(platform::HKEY_CURRENT_USER, kSettingsKeyPath);
        ASSERT_TRUE(store.Load().ok());
        SettingsSection closing(Keys::kFindCopyDialog, &store);
        platform::SetWindowPos(dialog.Handle(), platform::HWND(), 40, 30, 700, 500, 0);
        CapturePlacement(closing, dialog.Handle());
        closing.SaveSettings();
        store.Save();
    }
    SettingsStore store(platform::HKEY_CURRENT_USER, kSettingsKeyPath);
    ASSERT_TRUE(store.Load().ok());
    EXPECT_EQ(store.GetString(SettingKey::FromText("findcopydlg\\right")), "740");
    SettingsSection opening(Keys::kFindCopyDialog, &store);
    opening.LoadSettings();
    platform::SetWindowPos(dialog.Handle(), platform::HWND(), 0, 0, 10, 10, 0);
    ApplyPlacement(opening, dialog.Handle());
    EXPECT_EQ(Rect(), (RECT{40, 30, 740, 530}));
    platform::RegistryUseFile("");
}

}  // namespace
}  // namespace qm::options
