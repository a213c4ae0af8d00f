/*
 * Checks the path from a downloaded version text to the message shown to the user. ScanVersion
 * reads a leading word and up to four numbers, IsNewer compares such numbers with the version
 * built into the add-on, and DecideUpdate combines both into an outcome. UpdateOutcomeText and
 * IsUpdateQuestion then turn the outcome into words and tell whether it is a question. Text that
 * matches no known form ends as "latest version", not as an error.
 */
#include <gtest/gtest.h>

#include <climits>

#include "options/update/UpdateMessages.h"
#include "options/update/UpdateVersion.h"

namespace qm::options {
namespace {

TEST(ScanVersion, ReadsLikeScanfWithTheWordAtTheVeryStart) {
    struct Case {
        const char* text;
        const char* word;
        Version numbers;
        int count;
    };
    const Case cases[] = {
        {"version 1.2.3.4", "version", {1, 2, 3, 4}, 4},
        {"version 2.0.0.0\r\nchanges: many\r\n", "version", {2, 0, 0, 0}, 4},
        {"version1.2.3.4", "version", {1, 2, 3, 4}, 4},
        {"version \t\r\n 1. 2.\n3.+4rest", "version", {1, 2, 3, 4}, 4},
        {"version 1.2.3.4.5", "version", {1, 2, 3, 4}, 4},
        {"version -1.2.3.4", "version", {-1, 2, 3, 4}, 4},
        {"version 1.2", "version", {1, 2, 0, 0}, 2},
        {"version 1.2.x.4", "version", {1, 2, 0, 0}, 2},
        {"version 1 .2.3.4", "version", {1, 0, 0, 0}, 1},
        {"version 1.-.3.4", "version", {1, 0, 0, 0}, 1},
        {"version", "version", {0, 0, 0, 0}, 0},
        {" version 1.2.3.4", "version", {0, 0, 0, 0}, 0},
        {"Version 1.2.3.4", "version", {0, 0, 0, 0}, 0},
        {"<html>version 9.9.9.9", "version", {0, 0, 0, 0}, 0},
        {"beta 1.2.4.0", "version", {0, 0, 0, 0}, 0},
        {"beta 1.2.4.0", "beta", {1, 2, 4, 0}, 4},
        {"beta 1.3", "beta", {1, 3, 0, 0}, 2},
        {"version 99999999999.2.3.4", "version", {INT_MAX, 2, 3, 4}, 4},
        {"version -99999999999.2.3.4", "version", {INT_MIN, 2, 3, 4}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScannedVersion scanned = ScanVersion(c.text, c.word);
        EXPECT_EQ(scanned.numbers, c.numbers);
        EXPECT_EQ(scanned.count, c.count);
    }
    // The body is C text: a NUL ends it.
    ScannedVersion cut = ScanVersion(std::string_view("version 1.2\0.3.4", 16), "version");
    // The view is given its full length of 16, so ".3.4" lies inside it after the NUL; a count of
    // 2 shows that the scan stopped there.
    EXPECT_EQ(cut.count, 2);
}

TEST(IsNewer, ComparesAsASequenceFirstNumberFirst) {
    struct Case {
        Version candidate;
        bool newer;
    };
    const Case cases[] = {
        {{1, 2, 3, 0}, false}, {{1, 1, 9, 0}, false}, {{1, 2, 2, 9}, false},
        {{0, 9, 9, 9}, false}, {{1, 2, 3, 1}, true},  {{2, 0, 0, 0}, true},
        {{1, 3, 0, 0}, true},  {{1, 2, 4, 0}, true},  {{-1, 9, 9, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.candidate));
        EXPECT_EQ(IsNewer(c.candidate), c.newer);
    }
}

TEST(DecideUpdate, TheReleaseNeedsFourNumbersTheBetaCountsWhatItHas) {
    struct Case {
        const char* text;
        UpdateOutcome outcome;
    };
    const Case cases[] = {
        {"version 2.0.0.0", UpdateOutcome::kNewRelease},
        {"version 1.2.3.1", UpdateOutcome::kNewRelease},
        {"version 1.2.3.0", UpdateOutcome::kLatestVersion},
        {"version 1.1.9.0", UpdateOutcome::kLatestVersion},
        {"version 2.0.0", UpdateOutcome::kLatestVersion},
        {"beta 1.2.4.0", UpdateOutcome::kNewBeta},
        {"beta 1.3", UpdateOutcome::kNewBeta},
        {"beta 1.2.3.0", UpdateOutcome::kLatestVersion},
        {"<html><body>404 Not Found</body></html>", UpdateOutcome::kLatestVersion},
        {"", UpdateOutcome::kLatestVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecideUpdate(c.text), c.outcome);
    }
}

// The texts are compared character by character, line breaks included, so a change of wording has
// to be made here as well. A failed connection has an empty text.
TEST(UpdateMessages, TheTextsTheUserSees) {
    EXPECT_STREQ(UpdateOutcomeText(UpdateOutcome::kLatestVersion),
                 "You have latest version of add-on.");
    EXPECT_STREQ(UpdateOutcomeText(UpdateOutcome::kNewRelease),
                 "Found new REALESE version on site.\r\nDo you want to open download page?");
    EXPECT_STREQ(UpdateOutcomeText(UpdateOutcome::kNewBeta),
                 "Found new BETA version on site.\r\nDo you want to open download page?");
    EXPECT_STREQ(UpdateOutcomeText(UpdateOutcome::kAbandoned),
                 "Connection can not be established!");
    EXPECT_STREQ(UpdateOutcomeText(UpdateOutcome::kConnectionFailed), "");
    EXPECT_TRUE(IsUpdateQuestion(UpdateOutcome::kNewBeta));
    EXPECT_FALSE(IsUpdateQuestion(UpdateOutcome::kLatestVersion));
}

}  // namespace
}  // namespace qm::options
