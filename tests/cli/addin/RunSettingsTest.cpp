/*
 * Checks how the settings of one run are worked out and handed on. The first test passes stored
 * keywords, two stored limits and the user's choices to RunSettingsOf and compares the result. The
 * second takes the same step from a settings store, writes the result back with WriteRunSettings
 * and reads it through a second store, as a later reader would.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "cli/addin/RunSettings.h"
#include "cli/settings/RegistryScope.h"
#include "options/settings/SettingsStore.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

using Keywords = std::vector<std::string>;

TEST(RunSettingsTest, TheKeywordJoinsTheListAndTheLimitsComeFromTheirChoice) {
    // Serves two purposes in the table: as an input it means that --parse-time was not given, as
    // an expected result it means no limit.
    constexpr std::uint32_t kNone = platform::kInfinite;
    struct Case {
        const char* name;
        const char* keyword;  // --keyword, or none
        bool storedLimits;
        std::uint32_t parseTime;  // --parse-time, or kNone
        Keywords keywords;
        bool added;
        std::uint32_t parseMs;
        std::uint32_t showMs;
    };
    const Keywords stored = {"// NOTE: ", "// TODO: "};
    const Case cases[] = {
        {"nothing asked: no limits", nullptr, false, kNone, stored, false, kNone, kNone},
        {"a new keyword goes last",
         "// FIXME: ",
         false,
         kNone,
         {"// NOTE: ", "// TODO: ", "// FIXME: "},
         true,
         kNone,
         kNone},
        {"a stored keyword stays where it is", "// TODO: ", false, kNone, stored, false, kNone,
         kNone},
        {"--parse-time limits the parse only", nullptr, false, 250, stored, false, 250, kNone},
        {"the stored limits", nullptr, true, kNone, stored, false, 10000, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunChoices choices;
        if (c.keyword != nullptr) {
            choices.keyword = c.keyword;
        }
        choices.storedLimits = c.storedLimits;
        // The choice is set only when the case has a value, so the others run with the option
        // absent and not with an infinite one.
        if (c.parseTime != kNone) {
            choices.parseTimeMs = c.parseTime;
        }
        // The stored limits are passed in every case, yet 10000 and 20000 appear in the result
        // only where storedLimits is set.
        const RunSettings settings = RunSettingsOf(stored, 10000, 20000, choices);
        EXPECT_EQ(settings.keywords, c.keywords);
        EXPECT_EQ(settings.keywordAdded, c.added);
        EXPECT_EQ(settings.parseTimeMs, c.parseMs);
        EXPECT_EQ(settings.showTimeMs, c.showMs);
    }
}

// The add-in reads the run's copy: what it is told there is what the
// direct path runs on, a limit of none as the largest it can store.
TEST(RunSettingsTest, TheRunsCopyIsToldTheKeywordsAndTheLimits) {
    test::TempDir dir;
    // Outlives both stores below, so they work on the same registry file in the temp folder.
    RegistryScope scope(dir.Dir() + "registry.reg");
    {
        options::SettingsStore store(platform::HKEY_CURRENT_USER, options::kSettingsKeyPath);
        ASSERT_TRUE(store.Load().ok());
        store.SetInt(options::Keys::kShowTime, -5);  // read as no time at all
        const RunSettings settings = RunSettingsOf(store, {"// FIXME: ", true, {}});
        EXPECT_EQ(settings.showTimeMs, 0u);
        EXPECT_EQ(settings.keywords.back(), "// FIXME: ");
        // Differs from the settings just checked in the parse limit alone; the show time written
        // is the 0 that came from -5.
        RunSettings unlimited = settings;
        unlimited.parseTimeMs = platform::kInfinite;
        const Status written = WriteRunSettings(store, unlimited);
        ASSERT_TRUE(written.ok()) << written.Message();
    }
    // A new store, opened after the first one is gone, sees what was written and not values the
    // first still held.
    options::SettingsStore reread(platform::HKEY_CURRENT_USER, options::kSettingsKeyPath);
    ASSERT_TRUE(reread.Load().ok());
    EXPECT_EQ(reread.GetList(options::Keys::kKeywords), (Keywords{"// NOTE: ", "// FIXME: "}));
    // The unsigned infinite value does not fit a signed int, so it is stored as INT_MAX.
    EXPECT_EQ(reread.GetInt(options::Keys::kParseTime), INT_MAX);
    EXPECT_EQ(reread.GetInt(options::Keys::kShowTime), 0);
}

}  // namespace
}  // namespace qm::cli
