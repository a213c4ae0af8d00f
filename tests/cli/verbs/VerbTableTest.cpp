/*
 * Checks the table of verbs from three sides: the layout of its listing, the lookup by name and
 * alias, and the built program run through a shell. The first test lays out verbs of its own, with
 * Nothing as their function since none is run. The others take the real table and compare against
 * the text of Usage, so they follow the table when a verb is added.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <set>
#include <string>
#include <vector>

#include "cli/verbs/VerbTable.h"
#include "support/ChildProcess.h"

namespace qm::cli {
namespace {

int Nothing(const VerbCall&) {
    return 0;
}

TEST(VerbTableTest, TheListingPutsEachSummaryInItsColumn) {
    struct Case {
        const char* name;
        Verb verb;
        const char* listed;
    };
    // Summaries start after 21 characters. "  untabify WORKSPACE" is 2 + 8 + 1 + 9 = 20, which
    // leaves one space before the summary. "  options [WORKSPACE]" is 2 + 7 + 1 + 11 = 21, which
    // leaves none, so its summary goes on a line of its own, indented by 21.
    const Case cases[] = {
        {"no synopsis",
         {"help", "", "show this text", Nothing},
         "  help               show this text\n"},
        {"one space left",
         {"untabify", "WORKSPACE", "tabs to spaces", Nothing},
         "  untabify WORKSPACE tabs to spaces\n"},
        {"a full column goes on the next line",
         {"options", "[WORKSPACE]", "pages", Nothing},
         "  options [WORKSPACE]\n"
         "                     pages\n"},
        {"longer still",
         {"a-very-long-verb-name", "", "x", Nothing},
         "  a-very-long-verb-name\n"
         "                     x\n"},
        {"a summary of two lines",
         {"stl", "PROGRAM ...", "walk a container\n(quillmark stl --help)", Nothing},
         "  stl PROGRAM ...    walk a container\n"
         "                     (quillmark stl --help)\n"},
        {"aliases are not listed",
         {"version", "", "show the version", Nothing, {"--version"}},
         "  version            show the version\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VerbListing(std::span(&c.verb, 1)), c.listed);
    }
}

TEST(VerbTableTest, EveryVerbIsFoundByEachOfItsNamesAndListedOnce) {
    const std::string usage = Usage();
    std::set<std::string_view> names;
    for (const Verb& verb : Verbs()) {
        SCOPED_TRACE(std::string(verb.name));
        ASSERT_NE(verb.run, nullptr);
        EXPECT_TRUE(names.insert(verb.name).second) << "a name used twice";
        // Compares addresses, so the lookup must return the table's own entry and not a copy, and
        // each call of Verbs() must give the same storage.
        EXPECT_EQ(FindVerb(Verbs(), verb.name), &verb);
        for (std::string_view alias : verb.aliases) {
            EXPECT_TRUE(names.insert(alias).second) << alias << " used twice";
            EXPECT_EQ(FindVerb(Verbs(), alias), &verb);
            // The line break and indent tie the search to the start of a listed line; an alias
            // mentioned inside a summary does not count.
            EXPECT_EQ(usage.find("\n  " + std::string(alias) + " "), std::string::npos);
        }
        EXPECT_NE(usage.find("\n  " + std::string(verb.name)), std::string::npos) << usage;
    }
    EXPECT_EQ(FindVerb(Verbs(), "bogus"), nullptr);
    EXPECT_EQ(FindVerb(Verbs(), ""), nullptr);
    EXPECT_EQ(FindVerb(Verbs(), "View"), nullptr);  // names are exact
}

// The program runs the verb the table names, and shows the table's usage
// for help, for no verb and for one it does not know.
TEST(VerbTableTest, TheProgramRunsTheTable) {
    struct Case {
        const char* args;
        int code;
        std::string out;
        bool whole;  // the whole output, else how it begins
    };
    const std::string usage = Usage();
    const Case cases[] = {
        {"help", 0, usage, true},
        {"--help", 0, usage, true},
        {"-h", 0, usage, true},
        {"", 2, usage, true},
        {"bogus", 2, "quillmark: unknown verb \"bogus\"\n\n" + usage, true},
        {"--version", 0, "quillmark ", false},
        {"view --bogus", 2, "quillmark view: unknown option --bogus\n(see quillmark view --help)\n",
         true},
        {"untabify", 2, "quillmark untabify: no workspace given", false},
        {"unregister --bogus", 2, "quillmark unregister: unknown option --bogus", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The arguments go to the shell unquoted, so "view --bogus" becomes two words and "" adds
        // none. Both streams are joined, so a case does not tell which one the text came from.
        const test::ShellRun run =
            test::RunShell(std::string(QM_CLI_BINARY) + " " + c.args + " 2>&1");
        ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
        EXPECT_EQ(WEXITSTATUS(run.status), c.code) << run.out;
        if (c.whole) {
            EXPECT_EQ(run.out, c.out);
        } else {
            EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
        }
    }
}

}  // namespace
}  // namespace qm::cli
