/*
 * Drives a SettingsSection subclass over a SettingsStore given to it as a plain pointer, and
 * checks that both see the same entries. SaveSettings puts the window placement into the store,
 * from which LoadSettings of another section takes it back. A section without a store has to keep
 * working on its own members.
 */
#include "SettingsFixture.h"
#include "options/settings/SettingsSection.h"

namespace qm::options {
namespace {

using SettingsSectionTest = SettingsFixture;

class RememberingDialog : public SettingsSection {
public:
    explicit RememberingDialog(SettingsStore* store)
        : SettingsSection(Keys::kFindCopyDialog, store) {}
};

TEST_F(SettingsSectionTest, ShortNamesAddressTheGroup) {
    SettingsStore store(platform::HKEY_CURRENT_USER, kSettingsKeyPath);
    store.SetDefaults();
    RememberingDialog dialog(&store);
    // 20 is the default that SetDefaults put into the store, as the dialog has set nothing yet.
    EXPECT_EQ(dialog.GetInt(Keys::kFindHistoryLimit), 20);
    dialog.SetString(Keys::kFindFont, "Arial,9");
    dialog.SetInt(Keys::kSearchUp, 1);
    EXPECT_EQ(store.GetString(Keys::kFindFont), "Arial,9");
    // SetInt keeps the number as decimal text, so the same entry also reads as a string.
    EXPECT_EQ(store.GetString(Keys::kSearchUp), "1");
}

TEST_F(SettingsSectionTest, PlacementGoesThroughFourKeys) {
    SettingsStore store(platform::HKEY_CURRENT_USER, kSettingsKeyPath);
    RememberingDialog dialog(&store);
    dialog.SetPlacement({-10, 20, 300, 400});
    dialog.SaveSettings();
    EXPECT_EQ(store.GetString(SettingKey::FromText("findcopydlg\\left")), "-10");
    EXPECT_EQ(store.GetString(SettingKey::FromText("findcopydlg\\bottom")), "400");

    // This section was never given a placement, so the four numbers can only come from the stored
    // keys.
    RememberingDialog other(&store);
    other.LoadSettings();
    EXPECT_EQ(other.Placement().left, -10);
    EXPECT_EQ(other.Placement().top, 20);
    EXPECT_EQ(other.Placement().right, 300);
    EXPECT_EQ(other.Placement().bottom, 400);
}

TEST_F(SettingsSectionTest, WithoutAStoreNothingHappens) {
    RememberingDialog dialog(nullptr);
    dialog.SetPlacement({1, 2, 3, 4});
    dialog.SaveSettings();
    dialog.LoadSettings();
    EXPECT_EQ(dialog.Placement().right, 3);
    // Without a store there are no defaults either: the limit reads as 0, not 20.
    EXPECT_EQ(dialog.GetInt(Keys::kFindHistoryLimit), 0);
    EXPECT_EQ(dialog.GetString(Keys::kFindFont), "");
    dialog.SetInt(Keys::kFindHistoryLimit, 5);
}

}  // namespace
}  // namespace qm::options
