// What people reach for beside the listing: a CI gate, several keywords
// at once, paths relative to the current folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ViewRun.h"
#include "cli/view/ViewVerb.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

using Result = ViewResult;

// Gives each test a fresh workspace of two projects, App and Lib, with a registry file of its own
// in the same temp folder, so settings stored by one test cannot change what another lists.
class ViewWorkflowTest : public ::testing::Test {
protected:
    void SetUp() override {
        workspace_ = WriteAppAndLib(dir_, "// NOTE: zeta\r\n// TODO: app\r\n// FIXME: now\r\n",
                                    "SOURCE=.\\lib.cpp\r\n", "int x;\n// NOTE: alpha\n");
        registry_ = dir_.Dir() + "registry.reg";
    }

    // The default, empty gate is the route the tests label as through the add-in; kDirect selects
    // the other. Most tests run both and hold them to the same expectations.
    Result View(std::vector<std::string> args, const engine::ParseGate& gate = {}) {
        return RunView(registry_, std::move(args), gate);
    }

    // The finding lines of a listing, the banner left out, `strip` taken
    // off their start.
    static std::vector<std::string> Findings(const std::string& out, const std::string& strip) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        std::string line;
        // getline takes off only the line feed, so the blank that ends a finding's text stays and
        // the expected lines must end in it. A line that is neither banner nor finding is kept as
        // well, and then fails the comparison.
        while (std::getline(in, line)) {
            if (line.starts_with("Quillmark ")) {
                continue;
            }
            if (!strip.empty() && line.starts_with(strip)) {
                line.erase(0, strip.size());
            }
            lines.push_back(line);
        }
        return lines;
    }

    test::TempDir dir_;
    std::string workspace_;
    std::string registry_;
};

TEST_F(ViewWorkflowTest, FailOnFindingsExitsWithOneWhenAnythingIsListed) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        // An empty string is the end of any text, so a row that leaves this empty pins the exit
        // code alone.
        const char* err;  // the end of standard error
    };
    const Case cases[] = {
        {"findings, no gate", {}, 0, ""},
        {"findings", {"--fail-on-findings"}, 1, "2 findings listed (--fail-on-findings)\n"},
        {"one finding",
         {"--fail-on-findings", "--keyword", "// TODO: "},
         1,
         "1 finding listed (--fail-on-findings)\n"},
        {"quiet", {"--fail-on-findings", "--quiet"}, 1, ""},
        {"gnu", {"--fail-on-findings", "--format", "gnu"}, 1, "(--fail-on-findings)\n"},
        {"json", {"--fail-on-findings", "--format", "json"}, 1, "(--fail-on-findings)\n"},
        {"sarif", {"--fail-on-findings", "--format", "sarif"}, 1, "(--fail-on-findings)\n"},
        {"nothing found", {"--fail-on-findings", "--keyword", "// HACK: "}, 0, ""},
        {"nothing found, json",
         {"--fail-on-findings", "--keyword", "HACK", "--format", "json"},
         0,
         ""},
        {"the active project has none",
         {"--fail-on-findings", "--keyword", "// TODO: ", "--active", "Lib", "--active-only"},
         0,
         ""},
    };
    for (const Case& c : cases) {
        for (bool direct : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (direct ? ", direct" : ", through the add-in"));
            std::vector<std::string> args = c.args;
            args.push_back(workspace_);
            Result r = View(args, direct ? kDirect : engine::ParseGate());
            EXPECT_EQ(r.code, c.code) << r.err;
            EXPECT_TRUE(r.err.ends_with(c.err)) << r.err;
            // Each row that exits with 1 has a finding in Main.cpp, the quiet one and the three
            // formats included, so one search serves them all.
            if (c.code == 1) {
                EXPECT_NE(r.out.find("Main.cpp"), std::string::npos)
                    << "the listing is printed all the same";
            }
        }
    }
}

// Runs the built program through a shell, where the tests above stop at the result of RunView. The
// registry is handed over in the environment, and no workspace is named on the command line.
TEST_F(ViewWorkflowTest, TheGateIsTheProgramsExitStatus) {
    struct Case {
        // One piece of shell text, not a list: the shell splits it, so a keyword with blanks needs
        // its own quotes.
        const char* args;
        int code;
    };
    const Case cases[] = {
        {"view --fail-on-findings", 1},  // the demo workspace has findings
        {"view --fail-on-findings --keyword 'no such mark'", 0},
        {"view", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const test::ShellRun run = test::RunShell("QUILLMARK_REGISTRY='" + registry_ +
                                                  "' " QM_CLI_BINARY " " + c.args + " 2>&1");
        // The status is the raw wait status, in which an exit code of 1 is not the number 1.
        // WEXITSTATUS means something only after WIFEXITED holds, hence the assertion first.
        ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
        EXPECT_EQ(WEXITSTATUS(run.status), c.code) << run.out;
    }
}

TEST_F(ViewWorkflowTest, SeveralKeywordsListTheFindingsOfEach) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"two, neither stored",
         {"--keyword", "// TODO: ", "--keyword=// FIXME: "},
         {"App/Main.cpp(3): // FIXME:  : now ", "App/Main.cpp(2): // TODO:  : app FIXME: now "}},
        {"one stored, one not",
         {"--keyword", "// NOTE: ", "--keyword", "// FIXME: "},
         {"App/Main.cpp(3): // FIXME:  : now ",
          "App/Main.cpp(1): // NOTE:  : zeta TODO: app FIXME: now ",
          "Lib/lib.cpp(2): // NOTE:  : alpha "}},
        {"the same twice is one",
         {"--keyword", "// TODO: ", "--keyword", "// TODO: "},
         {"App/Main.cpp(2): // TODO:  : app FIXME: now "}},
        {"one that finds nothing",
         {"--keyword", "// TODO: ", "--keyword", "// HACK: "},
         {"App/Main.cpp(2): // TODO:  : app FIXME: now "}},
        {"sorted by keyword",
         {"--keyword", "// TODO: ", "--keyword", "// NOTE: ", "--sort", "search-keyword"},
         {"App/Main.cpp(1): // NOTE:  : zeta TODO: app FIXME: now ",
          "Lib/lib.cpp(2): // NOTE:  : alpha ", "App/Main.cpp(2): // TODO:  : app FIXME: now "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.push_back(workspace_);
        Result addIn = View(args);
        Result direct = View(args, kDirect);
        ASSERT_EQ(addIn.code, 0) << addIn.err;
        EXPECT_EQ(Findings(addIn.out, dir_.Dir()), c.expected);
        // Compared whole, banner included, so the two routes may not differ even in what Findings
        // leaves out.
        EXPECT_EQ(direct.out, addIn.out);
    }
    // Each given keyword is checked.
    Result r = View({"--keyword", "// TODO: ", "--keyword", "// ", workspace_});
    // A refused command line exits with 2, apart from the 1 of --fail-on-findings. The bad keyword
    // is given second here and below, so checking just the first would let it through.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("is never listed itself"), std::string::npos) << r.err;
    r = View({"--keyword", "// TODO: ", "--keyword=", workspace_});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("the keyword is empty"), std::string::npos) << r.err;
}

TEST_F(ViewWorkflowTest, AFoldersIgnoredFilesAreSkippedUnlessNoIgnore) {
    dir_.Write("tree/src/main.cpp", "// NOTE: mine\n");
    dir_.Write("tree/build/gen/moc.cpp", "// NOTE: generated\n");
    dir_.Write("tree/src/scratch.cpp", "// NOTE: scratch\n");
    dir_.Write("tree/.gitignore", "/build/\n");
    dir_.Write("tree/src/.ignore", "scratch.cpp\n");
    const std::string tree = dir_.Dir() + "tree";
    const test::ShellRun init = test::RunShell("git init -q '" + tree + "' 2>&1");
    // A raw status of 0 can be compared directly: it means the shell exited normally with code 0.
    ASSERT_EQ(init.status, 0) << init.out;
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{}, {"src/main.cpp(1): // NOTE:  : mine "}},
        {{"--no-ignore"},
         {"build/gen/moc.cpp(1): // NOTE:  : generated ", "src/main.cpp(1): // NOTE:  : mine ",
          "src/scratch.cpp(1): // NOTE:  : scratch "}},
    };
    for (const Case& c : cases) {
        for (bool direct : {false, true}) {
            SCOPED_TRACE(std::to_string(c.args.size()) + (direct ? ", direct" : ", add-in"));
            std::vector<std::string> args = c.args;
            args.push_back(tree);
            Result r = View(args, direct ? kDirect : engine::ParseGate());
            ASSERT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(Findings(r.out, tree + "/"), c.expected);
        }
    }
}

// Changes the current folder for a test and back.
class InFolder {
public:
    // The old folder is read in the initializer, before the change. The current folder belongs to
    // the whole process, so nothing else that depends on it may run meanwhile.
    explicit InFolder(const std::filesystem::path& folder)
        : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // Also runs when a failed ASSERT returns from the test early, so later tests start from the
    // usual folder. The old folder must still exist: an error thrown here would end the program.
    ~InFolder() { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

TEST_F(ViewWorkflowTest, RelativePathsStartFromTheCurrentFolder) {
    struct Case {
        const char* name;
        std::string folder;  // below the temp folder
        std::vector<std::string> args;
        std::vector<std::string> expected;
    };
    // "Ap" is a prefix of "App" in characters but not as a folder, so the path has to climb with
    // "../App" and not lose its first letters. From Lib/sub/deep, two steps up reach Lib, giving
    // "../../lib.cpp", and a third is needed for App.
    const Case cases[] = {
        {"the workspace's folder",
         "",
         {},
         {"App/Main.cpp(1): // NOTE:  : zeta TODO: app FIXME: now ",
          "Lib/lib.cpp(2): // NOTE:  : alpha "}},
        {"a project's folder",
         "App",
         {"--format", "gnu"},
         {"Main.cpp:1: // NOTE:  zeta TODO: app FIXME: now ",
          "../Lib/lib.cpp:2: // NOTE:  alpha "}},
        {"a folder of a similar name",
         "Ap",
         {},
         {"../App/Main.cpp(1): // NOTE:  : zeta TODO: app FIXME: now ",
          "../Lib/lib.cpp(2): // NOTE:  : alpha "}},
        {"deeper than every file",
         "Lib/sub/deep",
         {},
         {"../../../App/Main.cpp(1): // NOTE:  : zeta TODO: app FIXME: now ",
          "../../lib.cpp(2): // NOTE:  : alpha "}},
        {"json, a quote in the folder's name",
         "say \"hi\"",
         {"--format", "json", "--active", "Lib", "--active-only"},
         {"{\"project\":\"Lib\",\"path\":\"../Lib/lib.cpp\",\"line\":2,\"keyword\":\"// NOTE: "
          "\",\"text\":\"alpha \"}"}},
    };
    std::filesystem::create_directories(dir_.Path() / "Ap");
    std::filesystem::create_directories(dir_.Path() / "Lib/sub/deep");
    std::filesystem::create_directories(dir_.Path() / "say \"hi\"");
    for (const Case& c : cases) {
        for (bool direct : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (direct ? ", direct" : ", through the add-in"));
            const std::filesystem::path folder = dir_.Path() / c.folder;
            // Lives for one pass of the loop, so the path checks at its end still run in the
            // folder the listing was made from.
            InFolder in(folder);
            std::vector<std::string> args = c.args;
            args.insert(args.end(), {"--relative", workspace_});
            Result r = View(args, direct ? kDirect : engine::ParseGate());
            ASSERT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(Findings(r.out, ""), c.expected);
            // The banner names the workspace as given.
            if (c.args.empty()) {
                EXPECT_NE(r.out.find("findings of " + workspace_ + "\n"), std::string::npos);
            }
            // Every path opens from where the listing was made.
            for (const std::string& line : Findings(r.out, "")) {
                const std::size_t at = line.find("\"path\":\"");
                // A JSON path starts after the 8 characters of "path":" and runs to the next
                // quote. In the other formats it ends at the first "(" or ":", so "Main.cpp:1:
                // ..." gives "Main.cpp". Names used in this table must therefore be free of those
                // characters.
                const std::string path = at == std::string::npos
                                             ? line.substr(0, line.find_first_of("(:"))
                                             : line.substr(at + 8, line.find('"', at + 8) - at - 8);
                EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
            }
        }
    }
}

}  // namespace
}  // namespace qm::cli
