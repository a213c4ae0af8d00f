#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

#include "options/settings/SettingKeys.h"
#include "options/settings/SettingsSection.h"
#include "options/settings/SettingsStore.h"
#include "platform/text/Ascii.h"

namespace qm::options {
namespace {

// A key, list or group is only ever one of the named ones: free text does
// not compile where the store or a section takes one.
static_assert(!std::is_constructible_v<SettingKey, const char*>);
static_assert(!std::is_constructible_v<SettingKey, std::string>);
static_assert(!std::is_constructible_v<SettingList, const char*>);
static_assert(!std::is_constructible_v<SettingGroup, const char*>);
static_assert(!std::is_constructible_v<SettingName, const char*>);
template <typename Holder, typename Key>
concept ReadsIntWith = requires(Holder& holder, Key key) {
    holder.GetInt(key);
};
template <typename Holder, typename Key>
concept WritesTextWith = requires(Holder& holder, Key key) {
    holder.SetString(key, "");
};
template <typename Key>
concept ReadsListWith = requires(SettingsStore& store, Key key) {
    store.GetList(key);
};
static_assert(!ReadsIntWith<SettingsStore, const char*>);
static_assert(!ReadsIntWith<SettingsStore, std::string>);
static_assert(!WritesTextWith<SettingsStore, const char*>);
static_assert(!ReadsListWith<const char*>);
static_assert(!ReadsIntWith<SettingsSection, const char*>);
static_assert(!WritesTextWith<SettingsSection, const char*>);
static_assert(!std::is_constructible_v<SettingsSection, const char*, SettingsStore*>);
// ... while the named ones do.
static_assert(ReadsIntWith<SettingsStore, SettingKey>);
static_assert(ReadsListWith<SettingList>);

TEST(SettingKeysTest, EveryKeyIsOneLowerCaseGroupAndName) {
    std::set<std::string_view> seen;
    for (const SettingKey* key : Keys::kAll) {
        const std::string_view text = key->Text();
        SCOPED_TRACE(std::string(text));
        EXPECT_TRUE(seen.insert(text).second) << "named twice";
        EXPECT_EQ(platform::AsciiLower(text), text);
        const std::size_t slash = text.find('\\');
        ASSERT_NE(slash, std::string_view::npos);
        EXPECT_GT(slash, 0u);
        EXPECT_LT(slash + 1, text.size());
        EXPECT_EQ(text.find('\\', slash + 1), std::string_view::npos);
        EXPECT_EQ(key->Group(), text.substr(0, slash));
        EXPECT_TRUE(SettingsStore::CheckStorable(*key, key->Default() ? key->Default() : "").ok());
    }
}

TEST(SettingKeysTest, TypedKeysFindTheirNamedDefault) {
    struct Case {
        const char* text;
        const char* byDefault;  // null: none
    };
    const Case cases[] = {
        {"sorting_optdlg\\parsetime", "10000"},
        {"search\\search1", "// NOTE: "},
        {"update_optdlg\\activelog", nullptr},  // named, without a default
        {"search\\search2", nullptr},           // a list item past the first
        {"nogroup\\nothing", nullptr},
        {"Sorting_optdlg\\parsetime", nullptr},  // the store's keys are lower case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SettingKey key = SettingKey::FromText(c.text);
        EXPECT_EQ(key.Text(), c.text);
        if (c.byDefault == nullptr) {
            EXPECT_EQ(key.Default(), nullptr);
        } else {
            ASSERT_NE(key.Default(), nullptr);
            EXPECT_STREQ(key.Default(), c.byDefault);
        }
    }
}

}  // namespace
}  // namespace qm::options
