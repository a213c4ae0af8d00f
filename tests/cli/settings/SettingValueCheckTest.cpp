// What `settings set` lets into the file, and how a value that does not
// parse (edited by hand) reads: as its default, with one warning.
#include <gmock/gmock.h>

#include "CliFixture.h"
#include "cli/settings/ViewSettings.h"

namespace qm::cli {
namespace {

using ::testing::HasSubstr;

class SettingValueCheckTest : public CliFixture {};

TEST_F(SettingValueCheckTest, SetChecksKnownKeysAndNeedsForceForOthers) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;  // part of standard error, or null when silent
        const char* stored;   // what get reads afterwards, or null for no such key
    };
    // The cases share one registry file and run in order, so the order matters: once 15000 is
    // stored, the refused 5 still reads as 15000, and --force then stores 5. Before anything is
    // stored, parsetime reads as 10000 and limit as 20, while activeonly has nothing to read. The
    // eleven-digit number is refused like text, and search07 is unknown although search2 is a key.
    const Case cases[] = {
        {{"set", "sorting_optdlg\\parsetime", "abc"}, 1, "takes a whole number", "10000"},
        {{"set", "sorting_optdlg\\parsetime", "12x"}, 1, "takes a whole number", "10000"},
        {{"set", "sorting_optdlg\\parsetime", "99999999999"}, 1, "takes a whole number", "10000"},
        {{"set", "sorting_optdlg\\parsetime", "15000"}, 0, nullptr, "15000"},
        {{"set", "sorting_optdlg\\parsetime", "5"}, 1, "it takes 10000 to 100000", "15000"},
        {{"set", "stldbgdlg\\limit", "51"}, 1, "it takes 0 to 50", "20"},
        {{"set", "--force", "sorting_optdlg\\parsetime", "5"}, 0, nullptr, "5"},
        {{"set", "workspace_optdlg\\activeonly", "yes"}, 1, "takes 0 or 1", nullptr},
        {{"set", "workspace_optdlg\\activeonly", "1"}, 0, nullptr, "1"},
        {{"set", "serach\\search2", "TODO"}, 1, "no key the add-in reads", nullptr},
        {{"set", "search\\search07", "TODO"}, 1, "no key the add-in reads", nullptr},
        {{"set", "search\\search2", "TODO"}, 0, nullptr, "TODO"},
        {{"set", "stldbgdlg\\left", "12"}, 0, nullptr, "12"},
        {{"set", "--force", "serach\\search2", "TODO"}, 0, nullptr, "TODO"},
        {{"set", "--force", "sorting_optdlg\\showtime", "abc"}, 0, nullptr, "abc"},
    };
    for (const Case& c : cases) {
        // Counted from the end, the key is the last but one and the value the last, whether or not
        // --force stands before them.
        SCOPED_TRACE(c.args[c.args.size() - 2] + " " + c.args.back());
        const Result set = Run(c.args);
        EXPECT_EQ(set.code, c.code) << set.err;
        if (c.message != nullptr) {
            EXPECT_THAT(set.err, HasSubstr(c.message));
        } else {
            EXPECT_EQ(set.err, "");
        }
        // Read back after refusals too, which shows that a refused set left the old value in
        // place.
        const Result got = Run({"get", c.args[c.args.size() - 2]});
        if (c.stored != nullptr) {
            EXPECT_EQ(got.out, std::string(c.stored) + "\n") << got.err;
        } else {
            // A key with neither a stored value nor a default makes get fail with 1.
            EXPECT_EQ(got.code, 1) << got.out;
        }
    }
}

TEST_F(SettingValueCheckTest, AStoredValueThatDoesNotParseReadsAsItsDefaultWithOneWarning) {
    // --force is needed to get "abc" into the file, standing in for an edit by hand.
    ASSERT_EQ(Run({"set", "--force", "sorting_optdlg\\parsetime", "abc"}).code, 0);
    // A good value beside the bad one shows that the fallback to the default touches just the
    // setting that does not parse.
    ASSERT_EQ(Run({"set", "sorting_optdlg\\showtime", "30000"}).code, 0);
    const ViewSettings settings = LoadViewSettings(File());
    EXPECT_EQ(settings.parseTimeMs, 10000u) << "read as something else than its default";
    EXPECT_EQ(settings.showTimeMs, 30000u);
    // An ASSERT because the lines below index the list. The number also shows that the good value
    // caused no warning.
    ASSERT_EQ(settings.readWarnings.size(), 1u);
    EXPECT_THAT(settings.readWarnings[0], HasSubstr("sorting_optdlg\\parsetime"));
    EXPECT_THAT(settings.readWarnings[0], HasSubstr("\"abc\""));
}

}  // namespace
}  // namespace qm::cli
