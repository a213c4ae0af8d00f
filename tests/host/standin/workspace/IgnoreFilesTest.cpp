// A folder scan with its ignore files, against the real git's own answer
// where git has one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/standin/workspace/IgnoreFiles.h"
#include "support/ChildProcess.h"
#include "support/MappedFiles.h"
#include "support/TempDir.h"

namespace qm::host::standin {
namespace {

// The files a scan of `root` lists, relative to it, sorted.
std::vector<std::string> Scanned(const std::string& root, bool ignoreFiles) {
    std::unique_ptr<IgnoreFiles> ignore;
    if (ignoreFiles) {
        StatusOr<std::unique_ptr<IgnoreFiles>> rules = IgnoreFiles::For(root);
        EXPECT_TRUE(rules) << rules.status().Message();
        if (rules) {
            ignore = std::move(*rules);
        }
    }
    StatusOr<Workspace> ws = Workspace::ScanDirectory(root, {".cpp"}, ignore.get());
    EXPECT_TRUE(ws) << ws.status().Message();
    std::vector<std::string> files;
    if (ws) {
        for (const WorkspaceProject& project : ws->Projects()) {
            for (const std::string& source : project.sources) {
                files.push_back(source.substr(root.size() + 1));
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

void RunOrFail(const std::string& command) {
    const test::ShellRun run = test::RunShell(command + " 2>&1");
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << command << "\n"
                                                                       << run.out;
}

// What git itself lists of `root`'s .cpp files: tracked or not, ignored
// ones left out.
std::vector<std::string> GitsOwnList(const std::string& root) {
    const test::ShellRun run = test::RunShell(
        "cd '" + root + "' && git ls-files --cached --others --exclude-standard -- '*.cpp'");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out;
    std::vector<std::string> files;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        files.push_back(line);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The tree every case scans: each file is named for the rule that should
// decide it ("kept" or "ignored" in its name says which).
const char* const kTree[] = {
    "kept_top.cpp",
    "ignored.gen.cpp",           // *.gen.cpp
    "kept_negated.gen.cpp",      // !kept_negated.gen.cpp
    "ignored_anchored.cpp",      // /ignored_anchored.cpp
    "a/ignored_anchored.cpp",    // ... only at the top: kept by git, see below
    "a/kept.cpp",                //
    "a/build/ignored_dir.cpp",   // build/ at any depth
    "build/ignored_dir.cpp",     // the whole first-level folder
    "a/local_ignored.cpp",       // a/.gitignore: local_ignored.cpp
    "a/deep/local_ignored.cpp",  // ... and below a/
    "b/local_ignored.cpp",       // ... but not in b/: kept
    "a/kept_again.gen.cpp",      // a/.gitignore: !kept_again.gen.cpp
    "a/deep/only_here.cpp",      // a/.gitignore: deep/only_here.cpp (anchored to a/)
    "b/deep/only_here.cpp",      // kept
    "excluded.cpp",              // .git/info/exclude
    "b/global.cpp",              // the global excludes file
    "vendor/lib/v.cpp",          // .ignore: vendor/
    "b/old.cpp",                 // b/.ignore: old.cpp
    "b/forced.gen.cpp",          // b/.ignore: !forced.gen.cpp wins over .gitignore
};

class IgnoreFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : kTree) {
            dir_.Write(std::string("tree/") + file, "// NOTE: x\n");
        }
        dir_.Write("tree/.gitignore",
                   "# comment\n*.gen.cpp\n!kept_negated.gen.cpp\n/ignored_anchored.cpp\nbuild/\n");
        dir_.Write("tree/a/.gitignore",
                   "local_ignored.cpp\n!kept_again.gen.cpp\ndeep/only_here.cpp\n");
        dir_.Write("tree/.ignore", "vendor/\n");
        dir_.Write("tree/b/.ignore", "old.cpp\n!forced.gen.cpp\n");
        root_ = dir_.Dir() + "tree";
    }
    void MakeGitWorkTree() {
        RunOrFail("git init -q '" + root_ + "'");
        dir_.Write("tree/.git/info/exclude", "excluded.cpp\n");
        // Global excludes: git's own default place, in this test's home.
        const char* config = std::getenv("XDG_CONFIG_HOME");
        ASSERT_NE(config, nullptr);
        std::filesystem::create_directories(std::filesystem::path(config) / "git");
        test::RunShell("printf 'global.cpp\\n' > '" + std::string(config) + "/git/ignore'");
    }

    test::TempDir dir_;
    std::string root_;
};

TEST_F(IgnoreFilesTest, AGitWorkTreeSkipsWhatGitIgnoresAndWhatIgnoreFilesName) {
    MakeGitWorkTree();
    const std::vector<std::string> expected = {
        "a/ignored_anchored.cpp", "a/kept.cpp",       "a/kept_again.gen.cpp",
        "b/deep/only_here.cpp",   "b/forced.gen.cpp", "b/local_ignored.cpp",
        "kept_negated.gen.cpp",   "kept_top.cpp",
    };
    EXPECT_EQ(Scanned(root_, true), expected);
    // Git agrees on everything but what the .ignore files decide.
    std::vector<std::string> git = GitsOwnList(root_);
    std::erase(git, "vendor/lib/v.cpp");
    std::erase(git, "b/old.cpp");
    git.push_back("b/forced.gen.cpp");
    std::sort(git.begin(), git.end());
    EXPECT_EQ(git, expected);

    // Scanned from a folder inside the work tree: the rules of the folders
    // above it apply, anchored where they were written.
    const std::vector<std::string> fromA = {"ignored_anchored.cpp", "kept.cpp",
                                            "kept_again.gen.cpp"};
    EXPECT_EQ(Scanned(root_ + "/a", true), fromA);
    EXPECT_EQ(GitsOwnList(root_ + "/a"), fromA);

    // Without the ignore files every file is scanned.
    EXPECT_EQ(Scanned(root_, false).size(), std::size(kTree));
}

TEST_F(IgnoreFilesTest, OutsideAGitWorkTreeOnlyIgnoreFilesCount) {
    // .gitignore files are not read there (as ripgrep), nor the global
    // excludes; the .ignore files are, with the same patterns.
    MakeGitWorkTree();
    std::filesystem::remove_all(dir_.Path() / "tree/.git");
    dir_.Write("tree/.ignore",
               "vendor/\n*.gen.cpp\n!kept_negated.gen.cpp\n/ignored_anchored.cpp\nbuild/\n");
    dir_.Write("tree/a/.ignore", "local_ignored.cpp\ndeep/only_here.cpp\n");
    StatusOr<std::unique_ptr<IgnoreFiles>> rules = IgnoreFiles::For(root_);
    ASSERT_TRUE(rules);
    EXPECT_FALSE((*rules)->InGitWorkTree());
    const std::vector<std::string> expected = {
        "a/ignored_anchored.cpp", "a/kept.cpp",           "b/deep/only_here.cpp",
        "b/forced.gen.cpp",       "b/global.cpp",         "b/local_ignored.cpp",
        "excluded.cpp",           "kept_negated.gen.cpp", "kept_top.cpp",
    };
    EXPECT_EQ(Scanned(root_, true), expected);
}

TEST_F(IgnoreFilesTest, OutsideAGitWorkTreeLibgit2IsLoadedOnlyForTheFirstRule) {
    // In a child of its own: another test of this program may have loaded it.
    std::filesystem::remove(dir_.Path() / "tree/.ignore");
    std::filesystem::remove(dir_.Path() / "tree/b/.ignore");
    dir_.Write("tree/a/.ignore", "# a comment is no rule\n\n");
    const int status = test::WaitChild(test::ForkChild([&] {
        if (Scanned(root_, true).size() != std::size(kTree) || test::MapsFile("libgit2")) {
            return 1;
        }
        dir_.Write("tree/b/.ignore", "old.cpp\n");
        const std::vector<std::string> files = Scanned(root_, true);
        if (files.size() != std::size(kTree) - 1 ||
            std::find(files.begin(), files.end(), "b/old.cpp") != files.end()) {
            return 2;
        }
        return test::MapsFile("libgit2") ? 0 : 3;
    }));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: loaded (or a file left out) without a rule, "
                                         "2: the rule not applied, 3: applied without libgit2?";
}

TEST(IgnoreFilesRules, AnIgnoreFilesPatternBecomesARuleOfTheTop) {
    struct Case {
        const char* line;
        const char* folder;
        const char* rule;
    };
    const Case cases[] = {
        {"*.o", "", "*.o"},
        {"# note", "a/", ""},
        {"", "a/", ""},
        {"*.o\r", "a/", "a/**/*.o"},
        {"!keep.o", "a/b/", "!a/b/**/keep.o"},
        {"/top.o", "a/", "a/top.o"},
        {"out/", "a/", "a/**/out/"},
        {"deep/x.o", "a/", "a/deep/x.o"},
        {"**/x.o", "a/", "a/**/x.o"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(RuleBelow(c.line, c.folder), c.rule);
    }
}

}  // namespace
}  // namespace qm::host::standin
