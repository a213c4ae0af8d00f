/*
 * Checks the shipped man page and the shell completions against the program itself: the page must
 * hold the help text the verbs print, and the bash and zsh scripts must offer the expected words
 * for a typed command line. Each tool runs as a real shell command through Output, and Lines cuts
 * what comes back into lines to look up or to collect in a set. Verbs() supplies the verb names,
 * so a new verb is covered without touching the tests. The helper programs (groff, man, col, bash,
 * zsh) have to be installed for the checks to pass.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/docs/VerbDocs.h"
#include "cli/verbs/VerbTable.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

const std::string kDocs = QM_DOCS_DIR_FOR_TEST;

// A final newline adds no empty last line, but empty lines in between are kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A failed command is recorded but does not stop the test, so callers go on with whatever was
// printed. WEXITSTATUS means something only after WIFEXITED. For a pipeline the status is that of
// its last command, so the man call below is judged by col's.
std::string Output(const std::string& command) {
    const test::ShellRun run = test::RunShell(command);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << command << "\n"
                                                                       << run.out;
    return run.out;
}

TEST(ManPage, HoldsEveryVerbsHelpAsTheProgramPrintsIt) {
    // No warning from groff, and the page as man shows it.
    EXPECT_EQ(Output("groff -man -ww -z '" + kDocs + "/quillmark.1' 2>&1"), "");
    // The width of 200 columns keeps man from wrapping help lines, which would break the search
    // for whole lines. col -b drops the overstrikes man uses for bold and underline, and -x turns
    // tabs into spaces, so the page compares as plain text.
    const std::string page = Output("LC_ALL=C MANWIDTH=200 MAN_KEEP_FORMATTING= man -l '" + kDocs +
                                    "/quillmark.1' "
                                    "2>&1 | col -bx");
    // Stops here if man gave an error instead of the page, rather than failing once for each help
    // line.
    ASSERT_NE(page.find("QUILLMARK(1)"), std::string::npos) << page;
    std::size_t checked = 0;
    for (const Verb& verb : Verbs()) {
        if (verb.name == "help" || verb.name == "version") {
            continue;
        }
        SCOPED_TRACE(std::string(verb.name));
        // The "|| true" hides the verb's exit status from Output, and standard error is dropped,
        // so just the printed help text counts.
        const std::string help =
            Output(QM_CLI_BINARY " " + std::string(verb.name) + " --help 2>/dev/null || true");
        for (const std::string& line : Lines(help)) {
            if (line.find_first_not_of(' ') == std::string::npos) {
                continue;
            }
            // Each line as printed, indented by the page's margin.
            EXPECT_NE(page.find(line + "\n"), std::string::npos) << line;
            ++checked;
        }
    }
    // Without this floor, help texts that came back empty would pass with nothing compared.
    EXPECT_GT(checked, 150u);
}

// What the completions offer for the words typed, the last being
// completed, in bash (the real completion call) and zsh (its compadd and
// _files recorded).
std::set<std::string> Bash(const std::vector<std::string>& typed) {
    // Single quotes keep an empty word as a word of its own and pass backslashes unchanged; a word
    // holding a single quote would break the script.
    std::string words;
    for (const std::string& word : typed) {
        words += " '" + word + "'";
    }
    // COMP_WORDS counts from 0 with quillmark itself first, so the last typed word sits at
    // typed.size(): for "view", "--f" COMP_CWORD is 2.
    const std::string script = "source '" + kDocs + "/quillmark.bash'; COMP_WORDS=(quillmark" +
                               words + "); COMP_CWORD=" + std::to_string(typed.size()) +
                               "; _quillmark; printf '%s\\n' \"${COMPREPLY[@]}\"";
    std::set<std::string> offered;
    // The quoted QMEOF keeps the outer shell from expanding the script's own variables. Standard
    // error is merged in, so a shell error shows up as an unexpected offer. With no offers printf
    // still prints one empty line, which the loop drops to give an empty set.
    for (const std::string& line :
         Lines(Output("cd /var/empty 2>/dev/null || cd /; bash --norc -c \"$(cat <<'QMEOF'\n" +
                      script + "\nQMEOF\n)\" 2>&1"))) {
        if (!line.empty()) {
            offered.insert(line);
        }
    }
    return offered;
}

std::set<std::string> Zsh(const std::vector<std::string>& typed) {
    std::string words;
    for (const std::string& word : typed) {
        words += " '" + word + "'";
    }
    const std::string script =
        "compadd() { [[ $1 == -- ]] && shift; local w; for w in \"$@\"; do "
        "[[ $w == \"$PREFIX\"* ]] && print -r -- $w; done; return 0 }\n"
        "_files() { print -r -- '(files)' }\n"
        "words=(quillmark" +
        words + "); CURRENT=" + std::to_string(typed.size() + 1) +
        "; PREFIX=$words[CURRENT]\n"
        "source '" +
        kDocs + "/_quillmark'\n";
    std::set<std::string> offered;
    for (const std::string& line :
         Lines(Output("zsh -f -c \"$(cat <<'QMEOF'\n" + script + "QMEOF\n)\" 2>&1"))) {
        if (!line.empty()) {
            offered.insert(line);
        }
    }
    return offered;
}

TEST(Completions, OfferVerbsOptionsFormsColumnsAndSettingsKeys) {
    std::set<std::string> verbs;
    for (const Verb& verb : Verbs()) {
        verbs.insert(std::string(verb.name));
    }
    struct Case {
        std::vector<std::string> typed;
        std::set<std::string> offered;
    };
    // Sets are compared whole, so one offer too many fails just as a missing one does. The words
    // cover an empty word, a prefix, an option's value, a value after another option already took
    // its own, and a place where nothing is offered.
    const Case cases[] = {
        {{""}, verbs},
        {{"v"}, {"view", "version"}},
        {{"view", "--f"}, {"--fail-on-findings", "--format"}},
        {{"view", "--"},
         {"--active", "--active-only", "--fail-on-findings", "--format", "--help", "--keyword",
          "--no-ignore", "--parse-time", "--quiet", "--registry", "--relative", "--sort",
          "--stored-limits"}},
        {{"stl", "prog", "--f"}, {"--find", "--from"}},
        {{"view", "--format", ""}, {"msvc", "gnu", "json", "sarif"}},
        {{"view", "--keyword", "X", "--format", "s"}, {"sarif"}},
        {{"view", "--sort", "search-"}, {"search-keyword", "search-results"}},
        {{"settings", ""}, {"list", "get", "set", "delete"}},
        {{"settings", "get", "sorting"}, {"sorting_optdlg\\parsetime", "sorting_optdlg\\showtime"}},
        {{"settings", "delete", "update_optdlg\\p"},
         {"update_optdlg\\proxy", "update_optdlg\\port", "update_optdlg\\productpage"}},
        {{"settings", "list", ""}, {}},
    };
    for (const Case& c : cases) {
        std::string typed;
        for (const std::string& word : c.typed) {
            typed += " " + word;
        }
        SCOPED_TRACE("quillmark" + typed);
        EXPECT_EQ(Zsh(c.typed), c.offered) << "zsh";
        // Bash offers a key as it is typed: its backslash quoted.
        std::set<std::string> quoted;
        // The word is a copy because set elements cannot be changed. Only the first backslash is
        // doubled, which is enough for these keys: sorting_optdlg\parsetime becomes
        // sorting_optdlg\\parsetime.
        for (std::string word : c.offered) {
            if (const std::size_t slash = word.find('\\'); slash != std::string::npos) {
                word.insert(slash, "\\");
            }
            quoted.insert(word);
        }
        EXPECT_EQ(Bash(c.typed), quoted) << "bash";
    }
    // A key typed with its backslash quoted, as bash users type it.
    EXPECT_EQ(Bash({"settings", "set", "search\\\\s"}), std::set<std::string>{"search\\\\search1"});
}

TEST(Completions, TheOptionsOfAHelpText) {
    // The list comes back sorted, with --one once although it stands twice, and --three without
    // its "=X". Three dashes, or two inside a word, make no option.
    EXPECT_EQ(OptionsOfHelp("usage: x [--one N] [--two-words]\n\n  -q, --quiet   be quiet\n"
                            "  --three=X  see also --one; not ---dashes or a--b\n"),
              (std::vector<std::string>{"--one", "--quiet", "--three", "--two-words", "-q"}));
}

}  // namespace
}  // namespace qm::cli
