/*
 * Checks how LoadViewSettings turns a registry file into the typed values of ViewSettings. The
 * file is absent, filled through the settings command, or malformed. A file that cannot be parsed
 * still yields usable defaults, with the reason in registryError.
 */
#include <gmock/gmock.h>

#include "CliFixture.h"
#include "cli/settings/ViewSettings.h"

namespace qm::cli {
namespace {

using ::testing::HasSubstr;
using ViewSettingsTest = CliFixture;

TEST_F(ViewSettingsTest, DefaultsOnAFreshMachine) {
    ViewSettings settings = LoadViewSettings(File());
    EXPECT_EQ(settings.keywords, std::vector<std::string>{"// NOTE: "});
    EXPECT_TRUE(settings.outputColumns.empty());
    EXPECT_EQ(settings.parseTimeMs, 10000u);
    EXPECT_EQ(settings.showTimeMs, 20000u);
    EXPECT_FALSE(settings.activeOnly);
    EXPECT_EQ(settings.registryError, "");
}

TEST_F(ViewSettingsTest, StoredValuesInListOrder) {
    // search1 keeps its default, so ten sets make eleven keywords. Running past 9 matters: sorted
    // as text, search10 and search11 would come before search2, but K10 must be at index 9 and K11
    // at index 10.
    for (int i = 2; i <= 11; ++i) {
        ASSERT_EQ(Run({"set", "search\\search" + std::to_string(i), "K" + std::to_string(i)}).code,
                  0);
    }
    Run({"set", "sorting_optdlg\\output1", "File"});
    Run({"set", "sorting_optdlg\\output2", "Line"});
    Run({"set", "--force", "sorting_optdlg\\parsetime", "1500"});
    // A negative time has to load as 0. Converted straight to an unsigned field, -4 would become a
    // huge number of milliseconds.
    Run({"set", "--force", "sorting_optdlg\\showtime", "-4"});
    Run({"set", "workspace_optdlg\\activeonly", "1"});
    ViewSettings settings = LoadViewSettings(File());
    ASSERT_EQ(settings.keywords.size(), 11u);
    EXPECT_EQ(settings.keywords[0], "// NOTE: ");
    EXPECT_EQ(settings.keywords[9], "K10");
    EXPECT_EQ(settings.keywords[10], "K11");
    EXPECT_EQ(settings.outputColumns, (std::vector<std::string>{"File", "Line"}));
    EXPECT_EQ(settings.parseTimeMs, 1500u);
    EXPECT_EQ(settings.showTimeMs, 0u);
    EXPECT_TRUE(settings.activeOnly);
}

TEST_F(ViewSettingsTest, UnreadableRegistryGivesDefaultsAndTheReason) {
    dir_.Write("fresh/quillmark/registry.reg", "REGEDIT4\n[HKEY_CURRENT_USER\\x\n");
    ViewSettings settings = LoadViewSettings(File());
    EXPECT_EQ(settings.keywords, std::vector<std::string>{"// NOTE: "});
    EXPECT_THAT(settings.registryError, HasSubstr(File() + ":2: "));
}

}  // namespace
}  // namespace qm::cli
