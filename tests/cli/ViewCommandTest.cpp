/*
 * Runs the view command inside the test process on a small workspace in a temp folder and checks
 * its exit code and both output streams. The fixture writes the workspace and sets gRegistry,
 * which View and Settings both pass on, so a setting stored by one call is in force for the next
 * View of the same test. The last test starts the built binary through the shell instead.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "cli/ViewCommand.h"
#include "cli/settings/SettingsCommand.h"
#include "support/HoldingGate.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

// Every run uses the registry file of its own temp folder.
std::string gRegistry;

// The registry option goes in front, so that a case ending in an option without its value, such as
// --keyword, still ends that way.
Result View(std::vector<std::string> args, const engine::ParseGate& gate = {}) {
    args.insert(args.begin(), {"--registry", gRegistry});
    std::ostringstream out;
    std::ostringstream err;
    int code = RunViewCommand(args, out, err, false, gate);
    return {code, out.str(), err.str()};
}

Result Settings(std::vector<std::string> args) {
    // Added at the end here, so that the subcommand and its operands stay first.
    args.insert(args.end(), {"--registry", gRegistry});
    std::ostringstream out;
    std::ostringstream err;
    int code = RunSettingsCommand(args, out, err);
    return {code, out.str(), err.str()};
}

// Returns the lines after the banner, cutting strip off those that start with it: with the temp
// folder as strip, a full path becomes App/Main.cpp(1). Other lines are kept whole. An empty strip
// cuts nothing, and empty output gives an empty list.
std::vector<std::string> Findings(const std::string& out, const std::string& strip) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    std::getline(in, line);  // the banner
    while (std::getline(in, line)) {
        if (line.starts_with(strip)) {
            line.erase(0, strip.size());
        }
        lines.push_back(line);
    }
    return lines;
}

class ViewCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Write("ws.dsw",
                   "Project: \"App\"=.\\App\\App.dsp - Package Owner=<4>\r\n"
                   "Project: \"Lib\"=.\\Lib\\Lib.dsp - Package Owner=<4>\r\n");
        dir_.Write("App/App.dsp", "SOURCE=.\\Main.cpp\r\n");
        dir_.Write("App/Main.cpp", "// NOTE: zeta\r\n// TODO: app\r\n");
        // gone.cpp is never written, yet the tests expect the runs to succeed without it.
        dir_.Write("Lib/Lib.dsp", "SOURCE=.\\lib.cpp\r\nSOURCE=.\\gone.cpp\r\n");
        // The byte E9 is an e with acute accent in Latin-1; the tests expect it back as the UTF-8
        // pair C3 A9.
        dir_.Write("Lib/lib.cpp", "int x;\n// NOTE: alpha caf\xE9\n");
        workspace_ = dir_.Dir() + "ws.dsw";
        // No registry file is written here, so a test starts from the default settings until it
        // stores something.
        gRegistry = dir_.Dir() + "registry.reg";
    }
    test::TempDir dir_;
    std::string workspace_;
};

TEST_F(ViewCommandTest, ListsEveryProjectsFindingsSortedByDirectory) {
    Result r = View({workspace_});
    ASSERT_EQ(r.code, 0) << r.err;
    // QM_VERSION_FOR_TEST has to expand to a string literal, because it is joined with the
    // literals on either side.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "Quillmark " QM_VERSION_FOR_TEST ": findings of " + workspace_);
    EXPECT_EQ(Findings(r.out, dir_.Dir()),
              (std::vector<std::string>{"App/Main.cpp(1): // NOTE:  : zeta TODO: app ",
                                        "Lib/lib.cpp(2): // NOTE:  : alpha caf\xC3\xA9 "}));
}

TEST_F(ViewCommandTest, KeywordActiveProjectAndSortOptions) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> expected;
    };
    // Without --active the first project in ws.dsw, App, is the active one; "lib" finding Lib
    // shows that case does not matter. Sorting by text turns the directory order round, since
    // alpha comes before zeta.
    const Case cases[] = {
        {"keyword not in the list",
         {"--keyword", "// TODO: "},
         {"App/Main.cpp(2): // TODO:  : app "}},
        {"active only: the first project",
         {"--active-only", "--keyword=// NOTE: "},
         {"App/Main.cpp(1): // NOTE:  : zeta TODO: app "}},
        {"active project named",
         {"--active", "lib", "--active-only"},
         {"Lib/lib.cpp(2): // NOTE:  : alpha caf\xC3\xA9 "}},
        {"sort by text",
         {"--sort", "search-results"},
         {"Lib/lib.cpp(2): // NOTE:  : alpha caf\xC3\xA9 ",
          "App/Main.cpp(1): // NOTE:  : zeta TODO: app "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.push_back(workspace_);
        Result r = View(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(Findings(r.out, dir_.Dir()), c.expected);
    }
}

TEST_F(ViewCommandTest, TakesKeywordsColumnsAndTheProjectFilterFromTheSettings) {
    ASSERT_EQ(Settings({"set", "search\\search1", "// TODO: "}).code, 0);
    ASSERT_EQ(Settings({"set", "search\\search2", "// NOTE: "}).code, 0);
    ASSERT_EQ(Settings({"set", "sorting_optdlg\\output1", "Search Results"}).code, 0);
    Result r = View({workspace_});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Findings(r.out, dir_.Dir()),
              (std::vector<std::string>{"Lib/lib.cpp(2): // NOTE:  : alpha caf\xC3\xA9 ",
                                        "App/Main.cpp(2): // TODO:  : app ",
                                        "App/Main.cpp(1): // NOTE:  : zeta TODO: app "}));

    ASSERT_EQ(Settings({"set", "workspace_optdlg\\activeonly", "1"}).code, 0);
    // The filter comes from the settings and the project from the command line; the keywords and
    // sort column stored above still apply.
    r = View({"--active", "Lib", workspace_});
    EXPECT_EQ(Findings(r.out, dir_.Dir()),
              (std::vector<std::string>{"Lib/lib.cpp(2): // NOTE:  : alpha caf\xC3\xA9 "}));
}

TEST_F(ViewCommandTest, ABrokenSettingsFileIsReportedAndLeftAlone) {
    // The value name in the last line has no closing quote, which makes the file unreadable as
    // settings.
    const std::string junk = "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n\"broken\n";
    dir_.Write("registry.reg", junk);
    Result r = View({workspace_});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("registry.reg"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("using the default settings"), std::string::npos) << r.err;
    EXPECT_EQ(Findings(r.out, dir_.Dir()).size(), 2u);  // the default keyword
    // Reads the file back after the run to prove that falling back to the defaults did not
    // overwrite it.
    std::ifstream in(gRegistry);
    std::ostringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), junk);
}

TEST_F(ViewCommandTest, StoredLimitsGiveUpOnAParseThatTakesTooLong) {
    ASSERT_EQ(Settings({"set", "sorting_optdlg\\parsetime", "20"}).code, 0);
    // The parse is held at its start until the time limit has passed and the
    // command stops it.
    test::HoldingGate gate("");
    Result r = View({"--stored-limits", workspace_}, gate.Callable());
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("did not end within 20 ms"), std::string::npos) << r.err;
    EXPECT_TRUE(gate.LeftByStop());
    // A run that is given up prints not even the banner.
    EXPECT_TRUE(r.out.empty());

    // Ten minutes leave ample room for a parse that no gate holds up.
    ASSERT_EQ(Settings({"set", "sorting_optdlg\\parsetime", "600000"}).code, 0);
    r = View({"--stored-limits", workspace_});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Findings(r.out, dir_.Dir()).size(), 2u);
    // The workspace and the number are both fine; it is the pair of options that is refused.
    EXPECT_EQ(View({"--stored-limits", "--parse-time", "5", workspace_}).code, 2);
}

TEST_F(ViewCommandTest, BadInputFailsWithAMessageAndAnExitCode) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // Code 1 stands for a workspace that cannot be read, code 2 for a command line that cannot be
    // carried out. In the column list "file name" is accepted, so the message names only "size".
    const Case cases[] = {
        {"missing workspace",
         {dir_.Dir() + "none.dsw"},
         1,
         dir_.Dir() + "none.dsw: No such file or directory"},
        {"unknown option", {"--frobnicate"}, 2, "unknown option --frobnicate"},
        {"option without value", {"--keyword"}, 2, "option --keyword needs a value"},
        {"unknown column", {"--sort", "file name,size"}, 2, "unknown column \"size\""},
        {"bad time", {"--parse-time", "soon"}, 2, "not a number of milliseconds: soon"},
        {"unknown project", {"--active", "Nope", workspace_}, 2, "no project named \"Nope\""},
        {"two workspaces", {workspace_, workspace_}, 2, "more than one workspace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = View(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(ViewCommandTest, WarnsAboutAProjectFileThatCannotBeRead) {
    // Replaces the workspace file from SetUp with one whose only project file does not exist. That
    // costs a warning, not the exit code.
    dir_.Write("ws.dsw", "Project: \"Gone\"=.\\gone\\gone.dsp - Package Owner=<4>\r\n");
    Result r = View({workspace_});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("warning: project \"Gone\""), std::string::npos) << r.err;
    EXPECT_TRUE(Findings(r.out, "").empty());
}

TEST_F(ViewCommandTest, HelpDocumentsEveryOption) {
    Result r = View({"--help"});
    EXPECT_EQ(r.code, 0);
    // The blank after --active keeps --active-only from satisfying that search.
    for (const char* option :
         {"--keyword", "--active ", "--active-only", "--sort", "--parse-time"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

TEST_F(ViewCommandTest, TheBinaryPrintsTheDemoWorkspace) {
    // No workspace is named, which selects the demo one. The registry path travels in the
    // environment, quoted against blanks, and stderr is merged in because popen captures stdout
    // alone.
    const std::string command =
        "QUILLMARK_REGISTRY='" + gRegistry + "' " QM_CLI_BINARY " view 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    // fread returns 0 at the end of the output, which ends the loop.
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, got);
    }
    int status = ::pclose(pipe);
    // pclose returns a wait status, from which the exit code has to be extracted.
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("Main.cpp(5): // NOTE:  : the command line is ignored"), std::string::npos)
        << out;
}

}  // namespace
}  // namespace qm::cli
