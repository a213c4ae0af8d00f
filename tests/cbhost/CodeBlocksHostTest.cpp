#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DemoValues.h"
#include "gui/OutputLine.h"
#include "stlview/driver/DemoRows.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Without its first line: the banner, which names the program that printed.
std::vector<std::string> Findings(std::vector<std::string> lines) {
    if (!lines.empty()) {
        lines.erase(lines.begin());
    }
    return lines;
}

// Every file below `root`, by its path relative to it, with its bytes.
std::vector<std::pair<std::string, std::string>> Tree(const fs::path& root) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.emplace_back(fs::relative(entry.path(), root).string(), ReadFile(entry.path()));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct CodeBlocksRun {
    int exitCode = -1;
    std::vector<std::string> pane;
    std::vector<std::string> journal;
    std::string output;  // Code::Blocks' own chatter, for a failure's message
};

class CodeBlocksHostTest : public ::testing::Test {
protected:
    // `quillmark codeblocks WORKSPACE --run STEPS --quit-after`: Code::Blocks
    // started with the plugin, the steps run, Code::Blocks closed as File >
    // Quit closes it.
    CodeBlocksRun RunCodeBlocks(const fs::path& workspace, const std::string& steps,
                                const std::string& environment = "") {
        const fs::path pane = dir_.Path() / "pane.txt";
        const fs::path journal = dir_.Path() / "journal.txt";
        const fs::path output = dir_.Path() / "codeblocks.out";
        fs::remove(pane);
        fs::remove(journal);
        const std::string command =
            environment + Quote(QM_CLI_BINARY) + " codeblocks " + Quote(workspace.string()) +
            (steps.empty() ? "" : " --run " + Quote(steps)) + " --quit-after --pane-file " +
            Quote(pane.string()) + " --journal " + Quote(journal.string()) + " --registry " +
            Quote(Registry().string()) + " > " + Quote(output.string()) + " 2>&1";
        const ShellRun run = RunShell(command);
        CodeBlocksRun result;
        result.exitCode = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
        result.pane = Lines(ReadFile(pane));
        result.journal = Lines(ReadFile(journal));
        result.output = ReadFile(output);
        return result;
    }

    std::vector<std::string> QuillmarkView(const fs::path& workspace) {
        const ShellRun run = RunShell(Quote(QM_CLI_BINARY) + " view " + Quote(workspace.string()) +
                                      " --registry " + Quote(Registry().string()) + " 2>/dev/null");
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
        return Lines(run.out);
    }

    // A copy of the demo workspace the test may change.
    fs::path CopyDemo(const std::string& name) {
        const fs::path copy = dir_.Path() / name;
        fs::copy(QM_DEMO_FOLDER, copy, fs::copy_options::recursive);
        return copy;
    }

    // The demo a picture for the README shows: QM_TEST_DEMO_WORKSPACE's
    // folder when set (make screenshots: a path that names no build or
    // home), else a copy.
    fs::path ShotDemo() {
        const char* given = std::getenv("QM_TEST_DEMO_WORKSPACE");
        return given != nullptr && *given != '\0' ? fs::path(given).parent_path()
                                                  : CopyDemo("demo");
    }

    // The settings of this test only: what one test changes, another does not see.
    fs::path Registry() const { return dir_.Path() / "registry.reg"; }

    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    TempDir dir_;
};

// Where a test's picture goes: QM_SCREENSHOT_DIR when set, else the build's.
std::string ShotPath(const std::string& name) {
    const char* chosen = std::getenv("QM_SCREENSHOT_DIR");
    return (chosen != nullptr && *chosen != '\0' ? std::string(chosen)
                                                 : std::string(QM_SCREENSHOT_DIR)) +
           "/" + name;
}

// The container demo program and its source: QM_TEST_STL_DEMO (with
// StlDemo.cpp beside it) when set, else the build's.
fs::path StlDemo() {
    const char* given = std::getenv("QM_TEST_STL_DEMO");
    return given != nullptr && *given != '\0' ? fs::path(given) : fs::path(QM_STL_DEMO);
}
fs::path StlDemoSource() {
    const char* given = std::getenv("QM_TEST_STL_DEMO");
    return given != nullptr && *given != '\0' ? fs::path(given).parent_path() / "StlDemo.cpp"
                                              : fs::path(QM_STL_DEMO_SOURCE);
}

// A workspace of a few projects whose files hold findings in every place a
// listing sorts by: folders, names, extensions, several a file.
fs::path GenerateWorkspace(const fs::path& root) {
    std::string dsw = "Microsoft Developer Studio Workspace File, Format Version 6.00\r\n";
    for (int p = 0; p < 3; ++p) {
        const std::string name = "Part" + std::to_string(p);
        fs::create_directories(root / name / "src");
        std::string dsp = "# Microsoft Developer Studio Project File - Name=\"" + name + "\"\r\n";
        for (int f = 0; f < 4; ++f) {
            const std::string file = "src/f" + std::to_string(f) + (f % 2 ? ".h" : ".cpp");
            std::ofstream source(root / name / file, std::ios::binary);
            for (int line = 0; line < 12; ++line) {
                source << (line % (f + 2) == 0
                               ? "int x; // NOTE: part " + std::to_string(p) + " file " +
                                     std::to_string(f) + " line " + std::to_string(line)
                               : "int y;")
                       << "\r\n";
            }
            dsp += "SOURCE=.\\" + file + "\r\n";
        }
        std::ofstream(root / name / (name + ".dsp"), std::ios::binary) << dsp;
        dsw +=
            "Project: \"" + name + "\"=.\\" + name + "\\" + name + ".dsp - Package Owner=<4>\r\n";
    }
    const fs::path path = root / "generated.dsw";
    std::ofstream(path, std::ios::binary) << dsw;
    return path;
}

TEST_F(CodeBlocksHostTest, StartsToReadyAndClosesCleanlyWithTheModuleUnloaded) {
    const fs::path demo = CopyDemo("demo");
    const CodeBlocksRun run = RunCodeBlocks(demo / "demo.dsw", "");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> expected = {
        "loaded Quillmark.DSAddIn.1",
        "workspace " + (demo / "demo.dsw").string(),
        "ready",
        "closing",
    };
    ASSERT_EQ(run.journal.size(), expected.size() + 2) << run.output;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(run.journal[i], expected[i]);
    }
    // OnRelease ran (as it does not when Code::Blocks is killed) and the
    // add-in let its module go.
    EXPECT_TRUE(run.journal[4].starts_with("module unloaded ")) << run.journal[4];
    EXPECT_TRUE(run.journal[4].ends_with("/Quillmark.so")) << run.journal[4];
    EXPECT_EQ(run.journal[5], "released");
}

TEST_F(CodeBlocksHostTest, ViewListsExactlyTheLinesOfQuillmarkView) {
    struct Case {
        const char* name;
        fs::path workspace;
    };
    const Case cases[] = {
        {"the demo", CopyDemo("demo") / "demo.dsw"},
        {"a generated workspace", GenerateWorkspace(dir_.Path() / "generated")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> view = QuillmarkView(c.workspace);
        ASSERT_GT(view.size(), 3u);
        const CodeBlocksRun run = RunCodeBlocks(c.workspace, "View");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(Has(run.journal, "listed 0")) << run.output;
        ASSERT_FALSE(run.pane.empty());
        EXPECT_TRUE(run.pane.front().starts_with("Quillmark Add-In")) << run.pane.front();
        EXPECT_EQ(Findings(run.pane), Findings(view));
    }
}

TEST_F(CodeBlocksHostTest, ADoubleClickOnALogLineOpensItsFileAtItsLine) {
    const fs::path demo = CopyDemo("demo");
    const CodeBlocksRun run = RunCodeBlocks(demo / "demo.dsw", "View;Open=3");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_GE(run.pane.size(), 3u);
    const auto location = gui::ParseOutputLine(run.pane[2]);
    ASSERT_TRUE(location) << run.pane[2];
    EXPECT_TRUE(
        Has(run.journal, "opened " + location->path + "(" + std::to_string(location->line) + ")"))
        << ::testing::PrintToString(run.journal);
}

TEST_F(CodeBlocksHostTest, TypingIntoAFileAndSavingItRescansIt) {
    const fs::path demo = CopyDemo("demo");
    const std::vector<std::string> before = QuillmarkView(demo / "demo.dsw");
    ASSERT_GE(before.size(), 2u);
    const auto opened = gui::ParseOutputLine(before[1]);
    ASSERT_TRUE(opened);
    const std::string typed = "// NOTE: typed in Code::Blocks";
    // The second View lists from the database the first one parsed: only
    // the save's re-scan can bring the new line into it.
    const CodeBlocksRun run =
        RunCodeBlocks(demo / "demo.dsw", "View;Open=2;Type=" + typed + ";Save;View");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(ReadFile(opened->path).find(typed), std::string::npos);
    // Typed above the finding's line: the comment lines below it continue it.
    const std::string finding =
        opened->path + "(" + std::to_string(opened->line) + "): // NOTE:  : typed in Code::Blocks ";
    auto listed = [&](const std::vector<std::string>& lines) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.starts_with(finding); });
    };
    EXPECT_TRUE(listed(run.pane)) << ::testing::PrintToString(run.pane);
    EXPECT_FALSE(listed(before));
}

TEST_F(CodeBlocksHostTest, TabifyAllConvertsTheDemoByteExactAsTheStandInIde) {
    const fs::path standin = CopyDemo("standin");
    const fs::path codeblocks = CopyDemo("codeblocks");
    const auto original = Tree(standin);
    const ShellRun tabify =
        RunShell(Quote(QM_CLI_BINARY) + " tabify " + Quote((standin / "demo.dsw").string()) +
                 " --registry " + Quote(Registry().string()) + " 2>/dev/null");
    ASSERT_TRUE(WIFEXITED(tabify.status));
    ASSERT_NE(Tree(standin), original);  // there was something to convert
    const CodeBlocksRun run = RunCodeBlocks(codeblocks / "demo.dsw", "Tabify");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Tree(codeblocks), Tree(standin));
}

TEST_F(CodeBlocksHostTest, TheOptionSheetOpensAndAKeywordChangedOnItReachesTheSettings) {
    const fs::path demo = ShotDemo();
    const std::string shot = ShotPath("codeblocks-options.png");
    fs::remove(shot);
    const CodeBlocksRun run =
        RunCodeBlocks(demo / "demo.dsw", "Options;Keyword=TODO: ;Shot=" + shot + ";OK");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run.journal, "done Keyword=TODO: ")) << ::testing::PrintToString(run.journal);
    EXPECT_TRUE(Has(run.journal, "shot " + shot));
    EXPECT_TRUE(Has(run.journal, "ran Options"));
    EXPECT_TRUE(fs::is_regular_file(shot));
    // The add-in writes its store as it is unloaded.
    const std::string registry = ReadFile(Registry());
    EXPECT_NE(registry.find("\"search1\"=\"TODO: \""), std::string::npos) << registry;
}

std::string CbpListing(const std::string& title, const std::vector<std::string>& units) {
    std::string cbp =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
        "<CodeBlocks_project_file>\n\t<FileVersion major=\"1\" minor=\"6\" />\n"
        "\t<Project>\n\t\t<Option title=\"" +
        title + "\" />\n";
    for (const std::string& unit : units) {
        cbp += "\t\t<Unit filename=\"" + unit + "\" />\n";
    }
    return cbp + "\t</Project>\n</CodeBlocks_project_file>\n";
}

// A native project is read from the files Code::Blocks lists for it.
TEST_F(CodeBlocksHostTest, ANativeProjectIsListedFromItsOwnFiles) {
    const fs::path root = dir_.Path() / "native";
    dir_.Write("native/a.cpp", "int a; // NOTE: native one\nint b;\n");
    dir_.Write("native/sub/b.h", "// NOTE: native two\n");
    dir_.Write("native/unlisted.cpp", "// NOTE: not in the project\n");
    dir_.Write("native/native.cbp", CbpListing("Native", {"a.cpp", "sub/b.h"}));
    const CodeBlocksRun run = RunCodeBlocks(root / "native.cbp", "View");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run.journal, "workspace from Code::Blocks' projects"));
    const std::vector<std::string> expected = {
        (root / "a.cpp").string() + "(1): // NOTE:  : native one ",
        (root / "sub/b.h").string() + "(1): // NOTE:  : native two ",
    };
    EXPECT_EQ(Findings(run.pane), expected);
}

// A project Code::Blocks imported from a .dsp is read from that .dsp.
TEST_F(CodeBlocksHostTest, AnImportedProjectIsListedFromItsDsp) {
    const fs::path demo = CopyDemo("demo");
    // Lists one file of the several the .dsp beside it names.
    std::ofstream(demo / "App" / "App.cbp") << CbpListing("App", {"Main.cpp"});
    const std::vector<std::string> view = QuillmarkView(demo / "App" / "App.dsp");
    const CodeBlocksRun run = RunCodeBlocks(demo / "App" / "App.cbp", "View");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GT(Findings(view).size(), 2u);
    EXPECT_EQ(Findings(run.pane), Findings(view));
}

TEST_F(CodeBlocksHostTest, TheLogBesideTheOpenedFileForTheReadme) {
    const fs::path demo = ShotDemo();
    const std::string shot = ShotPath("codeblocks-log.png");
    fs::remove(shot);
    const CodeBlocksRun run = RunCodeBlocks(demo / "demo.dsw", "View;Open=2;Shot=" + shot);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run.journal, "shot " + shot)) << ::testing::PrintToString(run.journal);
}

// The line of the demo's source where Inspect reads the containers.
int InspectLine(const fs::path& source = QM_STL_DEMO_SOURCE) {
    const std::vector<std::string> lines = Lines(ReadFile(source));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("std::printf(\"%u primes") != std::string::npos) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// Code::Blocks' own debugger stops the demo; the viewer reads it through
// the bridge into Code::Blocks' gdb. Each variable is walked twice: the
// walks park and put back the containers' own pointers, so a second walk
// that lists the same rows finds the memory as the program left it.
TEST_F(CodeBlocksHostTest, TheViewerWalksEveryDemoVariableUnderCodeBlocksDebugger) {
    const auto cases = test::DemoVariableRows();
    const int line = InspectLine();
    ASSERT_GT(line, 0);
    std::string steps =
        "Debug=" + std::string(QM_STL_DEMO) + "@" + QM_STL_DEMO_SOURCE + ":" + std::to_string(line);
    auto rowsFile = [&](const std::string& name, int round) {
        return dir_.Path() / (name + "." + std::to_string(round) + ".rows");
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, rows] : cases) {
            steps += ";Viewer=" + std::string(name) + "@" + rowsFile(name, round).string();
        }
    }
    const fs::path demo = CopyDemo("demo");
    const CodeBlocksRun run = RunCodeBlocks(demo / "demo.dsw", steps);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(Has(run.journal, "stopped")) << ::testing::PrintToString(run.journal);
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, rows] : cases) {
            SCOPED_TRACE(std::string(name) + " walk " + std::to_string(round + 1));
            EXPECT_EQ(ReadFile(rowsFile(name, round)), rows);
        }
    }
    EXPECT_EQ(std::count(run.journal.begin(), run.journal.end(), "viewer primes listed"), 2);
    EXPECT_TRUE(Has(run.journal, "released"));
}

// The viewer as its real window over Code::Blocks stopped in the demo: the
// caret put on the name in the stopped line, the viewer finds its kind and
// lists it when Evaluate is pressed; its Cancel closes it.
TEST_F(CodeBlocksHostTest, TheViewerWindowOverTheStoppedDemoForTheReadme) {
    const fs::path source = StlDemoSource();
    const int line = InspectLine(source);
    ASSERT_GT(line, 0);
    const std::string shot = ShotPath("codeblocks-viewer.png");
    fs::remove(shot);
    const CodeBlocksRun run = RunCodeBlocks(
        ShotDemo() / "demo.dsw", "View;Debug=" + StlDemo().string() + "@" + source.string() + ":" +
                                     std::to_string(line) +
                                     ";Log;ViewerWindow=primes;Shot=" + shot + ";CloseViewer");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> expected = {
        "stopped",
        "viewer window primes rows " + std::to_string(std::size(demo::kPrimes)),
        "shot " + shot,
        "done CloseViewer",
        "viewer window primes closed",
    };
    // In this order: the shot and the close come while the window is up.
    auto at = run.journal.begin();
    for (const std::string& entry : expected) {
        at = std::find(at, run.journal.end(), entry);
        ASSERT_NE(at, run.journal.end()) << entry << "\n" << ::testing::PrintToString(run.journal);
    }
    EXPECT_TRUE(fs::is_regular_file(shot));
}

// What an add-in is told in Code::Blocks: an editor opened, left for
// another and a new one, and a build of the project.
TEST_F(CodeBlocksHostTest, EditorsAndBuildsReachTheAddInsAsTheirEvents) {
    const fs::path root = dir_.Path() / "built";
    dir_.Write("built/main.cpp", "// NOTE: built one\nint main() { return 0; }\n");
    dir_.Write("built/two.h", "// NOTE: built two\n");
    std::string cbp = CbpListing("Built", {"main.cpp", "two.h"});
    const std::string target =
        "\t\t<Build>\n\t\t\t<Target title=\"default\">\n"
        "\t\t\t\t<Option output=\"built\" prefix_auto=\"1\" extension_auto=\"1\" />\n"
        "\t\t\t\t<Option object_output=\"obj/\" />\n\t\t\t\t<Option type=\"1\" />\n"
        "\t\t\t\t<Option compiler=\"gcc\" />\n\t\t\t</Target>\n\t\t</Build>\n";
    cbp.insert(cbp.find("\t\t<Unit"), target);
    dir_.Write("built/built.cbp", cbp);
    const CodeBlocksRun run =
        RunCodeBlocks(root / "built.cbp", "Events;View;Open=2;Open=3;New;Build");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string main = (root / "main.cpp").string();
    const std::string two = (root / "two.h").string();
    const std::vector<std::string> expected = {
        "event DocumentOpen " + main,     "event WindowActivate " + main,
        "event WindowDeactivate " + main, "event WindowActivate " + two,
        "event BeforeBuildStart",         "event BuildFinish 0 0",
    };
    auto at = run.journal.begin();
    for (const std::string& line : expected) {
        at = std::find(at, run.journal.end(), line);
        ASSERT_NE(at, run.journal.end()) << line << "\n" << ::testing::PrintToString(run.journal);
    }
    EXPECT_TRUE(Has(run.journal, "event DocumentOpen " + two));
    // The new editor has no file yet: NewDocument, not DocumentOpen.
    const auto created = std::find_if(run.journal.begin(), run.journal.end(), [](const auto& line) {
        return line.starts_with("event NewDocument ");
    });
    ASSERT_NE(created, run.journal.end()) << ::testing::PrintToString(run.journal);
    EXPECT_FALSE(Has(run.journal, "event DocumentOpen " + created->substr(18)));
    EXPECT_TRUE(fs::exists(root / "built")) << run.output;  // the build's program
}

// Code::Blocks' code completion parses every project it is shown and now
// and then crashes doing so: a configuration of the run's own starts with
// it off (the user's own, with --install, is never touched).
TEST_F(CodeBlocksHostTest, ARunsOwnConfigurationStartsWithoutCodeCompletion) {
    // Code::Blocks writes the plugins it activates into its debug log.
    const fs::path logs = dir_.Path() / "logs";
    fs::create_directories(logs);
    const fs::path wrapper =
        dir_.Write("codeblocks.sh", "#!/bin/sh\ncd " + Quote(logs.string()) +
                                        " && exec codeblocks --debug-log-to-file \"$@\"\n");
    fs::permissions(wrapper, fs::perms::owner_exec, fs::perm_options::add);
    const CodeBlocksRun run = RunCodeBlocks(
        CopyDemo("demo") / "demo.dsw", "", "QUILLMARK_CODEBLOCKS=" + Quote(wrapper.string()) + " ");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string log = ReadFile(logs / "codeblocks-debug.log");
    EXPECT_NE(log.find("Debugger plugin activated"), std::string::npos) << log;
    EXPECT_EQ(log.find("Code completion plugin activated"), std::string::npos) << log;
}

}  // namespace
}  // namespace qm::test
