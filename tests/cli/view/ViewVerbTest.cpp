/*
 * Drives the view verb over small workspaces written into a temp folder and checks the listing,
 * the messages and the exit code. Most tests call the command in process through View, store
 * settings through Settings, and cut the listing down with Findings; the rest start the built
 * binary through a shell, where the process boundary or the output streams matter. View and
 * Settings share one registry path, which the fixture sets before each test, so a setting stored
 * first is seen by the next View. A run goes either through the add-in module or directly to the
 * engine, and several tests take both routes and expect the same result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <regex>
#include <sstream>

#include "ViewRun.h"
#include "bench/engine/SyntheticWorkspace.h"
#include "cli/settings/SettingsCommand.h"
#include "cli/view/ViewVerb.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/ParseThreadGate.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

using Result = ViewResult;

// Every run uses the registry file of its own temp folder.
std::string gRegistry;

// Hands over the current registry path, so it may be called only after SetUp has run. Tests pass a
// gate to hold or redirect the parse, and another module path to show what happens when the add-in
// cannot be loaded.
Result View(std::vector<std::string> args, const engine::ParseGate& gate = {},
            const std::string& module = QM_ADDIN_MODULE) {
    return RunView(gRegistry, std::move(args), gate, module);
}

// Adds the registry option last, so callers write only the words that matter to them. Both streams
// are caught in strings and returned with the exit code; callers check that code, because a
// setting that failed to store would make the following View prove nothing.
Result Settings(std::vector<std::string> args) {
    args.insert(args.end(), {"--registry", gRegistry});
    std::ostringstream out;
    std::ostringstream err;
    int code = RunSettingsCommand(args, out, err);
    return {code, out.str(), err.str()};
}

// Drops the first line unseen, so it suits only the forms that open with a banner. The strip text
// is removed just at the start of a line: with the strip "/tmp/t/", the line
// "/tmp/t/App/Main.cpp(1): x" becomes "App/Main.cpp(1): x", while a line without that prefix is
// kept whole. Empty output gives an empty list.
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

// GoogleTest builds a new fixture object for each test, so files and settings left by one test do
// not reach another.
class ViewVerbTest : public ::testing::Test {
protected:
    void SetUp() override {
        workspace_ = WriteAppAndLib(dir_, "// NOTE: zeta\r\n// TODO: app\r\n",
                                    "SOURCE=.\\lib.cpp\r\nSOURCE=.\\gone.cpp\r\n",
                                    "int x;\n// NOTE: alpha caf\xE9\n");
        gRegistry = dir_.Dir() + "registry.reg";
    }
    test::TempDir dir_;
    std::string workspace_;
};

TEST_F(ViewVerbTest, ListsEveryProjectsFindingsSortedByDirectory) {
    Result r = View({workspace_});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "Quillmark " QM_VERSION_FOR_TEST ": findings of " + workspace_);
    EXPECT_EQ(Findings(r.out, dir_.Dir()),
              (std::vector<std::string>{"App/Main.cpp(1): // NOTE:  : zeta TODO: app ",
                                        "Lib/lib.cpp(2): // NOTE:  : alpha caf\xC3\xA9 "}));
}

// Each case changes one choice against the default run, so a difference in the listing points to
// that option. A project name is matched without regard to case: "lib" selects Lib. Sorted by
// text, "alpha" comes before "zeta", which puts Lib ahead of App, the reverse of the directory
// order.
TEST_F(ViewVerbTest, KeywordActiveProjectAndSortOptions) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> expected;
    };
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
        // The workspace goes after the options, so an option that needs a value takes the word
        // written for it in the table and not the path.
        args.push_back(workspace_);
        Result r = View(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(Findings(r.out, dir_.Dir()), c.expected);
    }
}

// The keyword made of the bare comment mark is accepted by the settings, yet a run with it lists
// nothing. The exit code stays 0, so the warning is the sign that tells this apart from a
// workspace without findings; --quiet removes even that.
TEST_F(ViewVerbTest, AStoredAllCommentsKeywordIsWarnedAboutNotSilentlyEmpty) {
    ASSERT_EQ(Settings({"set", "search\\search1", "// "}).code, 0);
    Result r = View({workspace_});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("warning: the stored keyword \"// \" matches every comment"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(Findings(r.out, dir_.Dir()).empty());
    r = View({"--quiet", workspace_});
    EXPECT_EQ(r.err, "");
}

TEST_F(ViewVerbTest, TakesKeywordsColumnsAndTheProjectFilterFromTheSettings) {
    ASSERT_EQ(Settings({"set", "search\\search1", "// TODO: "}).code, 0);
    ASSERT_EQ(Settings({"set", "search\\search2", "// NOTE: "}).code, 0);
    ASSERT_EQ(Settings({"set", "sorting_optdlg\\output1", "Search Results"}).code, 0);
    Result r = View({workspace_});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Findings(r.out, dir_.Dir()),
              (std::vector<std::string>{"Lib/lib.cpp(2): // NOTE:  : alpha caf\xC3\xA9 ",
                                        "App/Main.cpp(2): // TODO:  : app ",
                                        "App/Main.cpp(1): // NOTE:  : zeta TODO: app "}));

    // The stored flag does the work of --active-only. The command line still chooses which project
    // is the active one.
    ASSERT_EQ(Settings({"set", "workspace_optdlg\\activeonly", "1"}).code, 0);
    r = View({"--active", "Lib", workspace_});
    EXPECT_EQ(Findings(r.out, dir_.Dir()),
              (std::vector<std::string>{"Lib/lib.cpp(2): // NOTE:  : alpha caf\xC3\xA9 "}));
}

TEST_F(ViewVerbTest, ABrokenSettingsFileIsReportedAndLeftAlone) {
    // The value name opens a quote that is never closed, so the file cannot be parsed as a
    // registry export.
    const std::string junk = "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n\"broken\n";
    dir_.Write("registry.reg", junk);
    Result r = View({workspace_});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("registry.reg"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("using the default settings"), std::string::npos) << r.err;
    EXPECT_EQ(Findings(r.out, dir_.Dir()).size(), 2u);  // the default keyword
    // The bytes must be unchanged: a run that wrote its defaults back would destroy settings the
    // user could still repair by hand.
    EXPECT_EQ(test::ReadBytes(gRegistry), junk);
}

TEST_F(ViewVerbTest, StoredLimitsGiveUpOnAParseThatTakesTooLong) {
    ASSERT_EQ(Settings({"set", "--force", "sorting_optdlg\\parsetime", "20"}).code, 0);
    // The parse is held at its start until the time limit has passed and the
    // command stops it.
    test::ParseThreadGate gate("");
    // The time limit comes from the registry file here, not from the command line, so this also
    // shows that --stored-limits reads the value just stored.
    Result r = View({"--stored-limits", workspace_}, gate.Callable());
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("did not end within 20 ms"), std::string::npos) << r.err;
    EXPECT_TRUE(gate.LeftByStop());
    // Not even the banner is printed when the parse runs out of time.
    EXPECT_TRUE(r.out.empty());

    // Ten minutes is far more than this small parse needs, so the same stored limit now lets the
    // run finish and list both findings.
    ASSERT_EQ(Settings({"set", "--force", "sorting_optdlg\\parsetime", "600000"}).code, 0);
    r = View({"--stored-limits", workspace_});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Findings(r.out, dir_.Dir()).size(), 2u);
    // A stored limit and a limit on the command line exclude each other. The answer is 2, the code
    // for wrong usage, and not 3, the code for a limit that passed.
    EXPECT_EQ(View({"--stored-limits", "--parse-time", "5", workspace_}).code, 2);
}

// Holds a parse at its start until released and, like a read that hangs,
// does not hear a stop request.
struct DeafGate {
    // Guards both flags below; the one condition variable serves the test waiting for held and the
    // parse waiting for released.
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
    // Only the call with an empty file name blocks; calls that name a file return at once.
    void Arrive(std::string_view file) {
        std::unique_lock lock(mutex);
        if (!file.empty()) {
            return;
        }
        // Set under the mutex before the wake-up, so a test that checks the flag and then sleeps
        // cannot miss it.
        held = true;
        changed.notify_all();
        // The wait gives up the mutex while it sleeps, which lets the test and Release take it. If
        // Release has already run, the condition holds and the call returns without sleeping.
        changed.wait(lock, [&] { return released; });
    }
    // The flag is never set back, so later arrivals pass straight through.
    void Release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

TEST_F(ViewVerbTest, AfterTheParseTimeTheProcessNeedNotWaitForAHeldParse) {
    // Shared, because the callable keeps its own copy: the parse may still be inside the gate
    // after the command has returned, and the mutex must live as long as it does.
    auto gate = std::make_shared<DeafGate>();
    engine::ParseGate callable = [gate](std::string_view file, const std::stop_token&) {
        gate->Arrive(file);
    };
    // Declared before the future on purpose. Locals are destroyed in reverse order and the future
    // of std::async waits for its thread, so the streams and this pointer, all used by reference
    // there, outlive the command.
    std::shared_ptr<void> keep;
    std::ostringstream out;
    std::ostringstream err;
    // Needs a thread of its own, since the test has to watch the gate while the command runs. A
    // deferred launch would start only when the result is asked for.
    std::future<int> code = std::async(std::launch::async, [&] {
        return RunViewVerb({"--registry", gRegistry, "--parse-time", "20", workspace_},
                           QM_ADDIN_MODULE, out, err, false, callable, &keep);
    });
    {
        // Waits until the parse really is inside the gate; otherwise the release below could come
        // first and the command would never meet a held parse.
        std::unique_lock lock(gate->mutex);
        gate->changed.wait(lock, [&] { return gate->held; });
    }
    // Bounds a hang only: the command returns while the parse is held.
    const bool returned = code.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // Released before the result is asserted. A failed ASSERT leaves the test at once, and the
    // future's destructor would then wait for a command that may itself be waiting for the held
    // parse.
    gate->Release();
    ASSERT_TRUE(returned);
    EXPECT_EQ(code.get(), 3);
    EXPECT_EQ(err.str(), "quillmark view: the parse did not end within 20 ms\n");
    EXPECT_NE(keep, nullptr);  // the database, its parse asked to stop
    keep.reset();              // waits for the released parse
}

// An unreadable workspace ends with 1 and a mistake in the arguments with 2; in both cases
// standard output stays empty. Messages are looked for as a part of the error text, so what
// surrounds them may change. In "file name,size" the first column is valid and the message must
// name only the second, and "--active a" with "--active=b" shows that both spellings count as one
// option.
TEST_F(ViewVerbTest, BadInputFailsWithAMessageAndAnExitCode) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string message;
    };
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
        {"repeated option", {"--active", "a", "--active=b"}, 2, "--active given twice"},
        {"repeated flag", {"--quiet", "--quiet"}, 2, "--quiet given twice"},
        {"unknown form", {"--format", "xml"}, 2, "--format: unknown form \"xml\""},
        {"the all-comments keyword", {"--keyword", "// "}, 2, "is never listed itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = View(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(ViewVerbTest, WarnsAboutAProjectFileThatCannotBeRead) {
    // The workspace now names one project whose file does not exist. This is a warning and not a
    // failure, so that one missing project does not cost the listing of the others.
    dir_.Write("ws.dsw", "Project: \"Gone\"=.\\gone\\gone.dsp - Package Owner=<4>\r\n");
    Result r = View({workspace_});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("warning: project \"Gone\""), std::string::npos) << r.err;
    EXPECT_TRUE(Findings(r.out, "").empty());
}

TEST_F(ViewVerbTest, HelpDocumentsEveryOption) {
    // Every option the parser takes, read from its source, so that a new
    // one cannot be left out of the help.
    const char* root = std::getenv("QM_SOURCE_DIR");  // set by ctest
    // Without the variable the test fails instead of being skipped, so a run by hand must set it
    // to the source folder.
    ASSERT_NE(root, nullptr);
    const std::string code = test::ReadBytes(std::string(root) + "/cli/view/ViewOptions.cpp");
    // Matches a call such as Flag("--quiet") or Value("--keyword") and captures the quoted name.
    // The raw string needs its own delimiter because the pattern itself contains a closing
    // parenthesis followed by a quote. An option read through a helper of another name would not
    // be found here.
    const std::regex taken(R"re((?:Flag|Values?)\("(-[-a-z]+)")re");
    std::vector<std::string> options;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), taken);
         it != std::sregex_iterator(); ++it) {
        options.push_back((*it)[1]);
    }
    // If the parser's source changes its style and the pattern matches nothing, the loop below
    // would pass without checking a single option; this floor stops that.
    ASSERT_GE(options.size(), 9u) << "the options were not found in the source";
    Result r = View({"--help"});
    EXPECT_EQ(r.code, 0);
    // The name must follow a line break and two spaces, with an optional short form such as "-k, "
    // between, and must end in a space, comma, equals sign or line break. The ending matters:
    // without it "--active" would be satisfied by the line for "--active-only", where the next
    // character is a hyphen.
    for (const std::string& option : options) {
        // Each on a line of its own in the options list.
        EXPECT_TRUE(std::regex_search(r.out, std::regex("\n  (-[a-z], )?" + option + "[ ,=\n]")))
            << option << "\n"
            << r.out;
    }
}

TEST_F(ViewVerbTest, PrintsTheThreeForms) {
    struct Case {
        const char* form;
        std::vector<std::string> expected;
    };
    // The same finding in two spellings: msvc puts the line number in parentheses and a colon
    // after the keyword, gnu puts the number between colons and leaves the second colon out.
    const Case cases[] = {
        {"msvc", {"App/Main.cpp(1): // NOTE:  : zeta TODO: app "}},
        {"gnu", {"App/Main.cpp:1: // NOTE:  zeta TODO: app "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Result r = View({"--format", c.form, "--active-only", workspace_});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(Findings(r.out, dir_.Dir()), c.expected);
    }
    // JSON: no banner, one object per line, UTF-8 (the Windows-1252 byte
    // converted), quotes and control characters escaped.
    dir_.Write("Lib/lib.cpp", "int x;\n// NOTE: say \"hi\"\x01 caf\xE9\n");
    Result r = View({"--format", "json", "--active", "Lib", "--active-only", workspace_});
    ASSERT_EQ(r.code, 0) << r.err;
    // Compared whole and not through Findings, which would throw away the first line; here that
    // line is the finding itself.
    EXPECT_EQ(r.out, "{\"project\":\"Lib\",\"path\":\"" + dir_.Dir() +
                         "Lib/lib.cpp\",\"line\":2,\"keyword\":\"// NOTE: \",\"text\":\"say "
                         "\\\"hi\\\"\\u0001 caf\xC3\xA9 \"}\n");
}

TEST_F(ViewVerbTest, AFolderIsAWorkspaceOfItsOwn) {
    // Three of these files must be found and three not: notes.txt has no source extension, and the
    // other two lie in folders whose names begin with a dot, one at the first level and one
    // deeper. The upper-case HPP shows that extensions are compared without regard to case.
    dir_.Write("tree/top.c", "// NOTE: top\n");
    dir_.Write("tree/b/deep/x.HPP", "// NOTE: b deep\n");
    dir_.Write("tree/a/one.cpp", "// NOTE: a one\n");
    dir_.Write("tree/a/notes.txt", "// NOTE: not a source\n");
    dir_.Write("tree/.hidden/h.cpp", "// NOTE: hidden\n");
    dir_.Write("tree/a/.git/g.c", "// NOTE: hidden too\n");
    const std::string tree = dir_.Dir() + "tree";
    Result r = View({"--sort", "search-results", tree});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Findings(r.out, tree + "/"),
              (std::vector<std::string>{"a/one.cpp(1): // NOTE:  : a one ",
                                        "b/deep/x.HPP(1): // NOTE:  : b deep ",
                                        "top.c(1): // NOTE:  : top "}));
    // One project per first-level folder, the top files named after the folder.
    r = View({"--format", "json", "--active", "tree", "--active-only", tree});
    EXPECT_NE(r.out.find("\"project\":\"tree\""), std::string::npos) << r.out;
    // One line means that the project named after the folder holds top.c alone and not the files
    // of the subfolders.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    // The folder is called b; project names made from folders are matched without regard to case
    // too.
    r = View({"--active", "B", "--active-only", tree});
    EXPECT_EQ(Findings(r.out, tree + "/"),
              (std::vector<std::string>{"b/deep/x.HPP(1): // NOTE:  : b deep "}));
}

// A folder with nothing to scan (empty, or no file of a listed
// extension) lists its banner and says so, through the add-in and directly.
TEST_F(ViewVerbTest, AFolderWithNothingToScanListsNothingOnEveryPath) {
    std::filesystem::create_directories(dir_.Path() / "empty");
    dir_.Write("texts/a/notes.txt", "// NOTE: not a source\n");
    for (const char* folder : {"empty", "texts"}) {
        const std::string path = dir_.Dir() + folder;
        // Without options the run goes through the add-in, and with the gnu form it goes directly
        // to the engine.
        for (const std::vector<std::string>& form :
             {std::vector<std::string>{}, std::vector<std::string>{"--format", "gnu"}}) {
            std::vector<std::string> args = form;
            args.push_back(path);
            Result r = View(args);
            SCOPED_TRACE(path + (form.empty() ? "" : " --format gnu"));
            EXPECT_EQ(r.code, 0) << r.err;
            // Both streams are compared whole, so a stray warning or an extra line would also
            // fail.
            EXPECT_EQ(r.out, "Quillmark " QM_VERSION_FOR_TEST ": findings of " + path + "\n");
            EXPECT_EQ(r.err, "quillmark view: 0 files scanned\n");
        }
    }
}

TEST_F(ViewVerbTest, NamesUnreadableSourcesUnlessQuiet) {
    Result r = View({workspace_});
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("warning: cannot read " + dir_.Dir() + "Lib/gone.cpp"), std::string::npos)
        << r.err;
    // The two scanned files are Main.cpp and lib.cpp; gone.cpp is the one that is listed but
    // missing.
    EXPECT_NE(r.err.find("2 files scanned, 1 listed but not readable"), std::string::npos) << r.err;
    r = View({"--quiet", workspace_});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Findings(r.out, dir_.Dir()).size(), 2u);

    // A plain text file is accepted as an argument with exit code 0, so the message is the only
    // hint that nothing could come of it.
    dir_.Write("notes.txt", "just text\n");
    r = View({dir_.Dir() + "notes.txt"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("is not a workspace or project file"), std::string::npos) << r.err;
}

TEST_F(ViewVerbTest, TheDirectPathNamesEachSourceItsParseCouldNotOpenOrRead) {
    // A link to a file that opens and fails its first read (EIO), and one
    // that does not exist: each named with its reason, neither scanned.
    std::filesystem::create_symlink("/proc/self/mem", dir_.Dir() + "Lib/mem.cpp");
    // Replaces Lib's source list with one readable file and two that fail in different ways, at
    // opening and at reading. With Main.cpp of App that makes the two scanned and two unreadable
    // files counted at the end.
    dir_.Write("Lib/Lib.dsp", "SOURCE=.\\lib.cpp\r\nSOURCE=.\\gone.cpp\r\nSOURCE=.\\mem.cpp\r\n");
    Result r = View({"--format", "gnu", workspace_});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("cannot read " + dir_.Dir() + "Lib/mem.cpp: Input/output error"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("cannot read " + dir_.Dir() + "Lib/gone.cpp: No such file or directory"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("2 files scanned, 2 listed but not readable"), std::string::npos) << r.err;
}

TEST_F(ViewVerbTest, TheBinaryNamesWhatTheParseCouldNotReadOnBothPaths) {
    // A readable file, a missing one, a FIFO and a link to a file that
    // opens and fails its first read (EIO): the add-in's parse and the
    // engine's own report the same three, each with its reason.
    dir_.Write("r/r.dsw", "Project: \"R\"=.\\R\\R.dsp - Package Owner=<4>\r\n");
    // Listed as ok, gone, pipe, mem, while the warnings are expected as gone, mem, pipe: their
    // order must not depend on the order in the project file.
    dir_.Write("r/R/R.dsp",
               "SOURCE=.\\ok.cpp\r\nSOURCE=.\\gone.cpp\r\nSOURCE=.\\pipe.cpp\r\n"
               "SOURCE=.\\mem.cpp\r\n");
    dir_.Write("r/R/ok.cpp", "// NOTE: read\n");
    const std::string project = dir_.Dir() + "r/R/";
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here. It
    // has to be refused by its file type, or the run would hang.
    ASSERT_EQ(::mkfifo((project + "pipe.cpp").c_str(), 0600), 0);
    std::filesystem::create_symlink("/proc/self/mem", project + "mem.cpp");
    const std::string expected = "quillmark view: warning: cannot read " + project +
                                 "gone.cpp: No such file or directory\n"
                                 "quillmark view: warning: cannot read " +
                                 project + "mem.cpp: Input/output error\n" +
                                 "quillmark view: warning: cannot read " + project +
                                 "pipe.cpp: not a regular file\n" +
                                 "quillmark view: 1 files scanned, 3 listed but not readable\n";
    for (const std::string form : {"", " --format gnu"}) {
        SCOPED_TRACE(form.empty() ? "through the add-in" : "directly");
        const std::string err = dir_.Dir() + "err.txt";
        // The error stream goes to a file of its own, so the warnings can be compared exactly
        // while the listing arrives in run.out. The registry path is given through the environment
        // here instead of an option.
        const test::ShellRun run =
            test::RunShell("QUILLMARK_REGISTRY='" + gRegistry + "' " QM_CLI_BINARY " view" + form +
                           " '" + dir_.Dir() + "r/r.dsw' 2>'" + err + "'");
        // The exit status has a meaning only if the process ended normally, so this is asserted
        // before the status is read.
        ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out;
        EXPECT_NE(run.out.find(project + "ok.cpp"), std::string::npos) << run.out;
        EXPECT_EQ(test::ReadBytes(err), expected);
    }
}

TEST_F(ViewVerbTest, OpensFilesAsSpelledAndSortsPathsAsKeyed) {
    // Proj/ and proj/ side by side: each spelling opens its own files.
    dir_.Write("Proj/p.dsp", "SOURCE=.\\Foo.cpp\nSOURCE=.\\foo.cpp\n");
    dir_.Write("Proj/Foo.cpp", "// NOTE: upper\n");
    dir_.Write("Proj/foo.cpp", "// NOTE: lower\n");
    // A trap: if the path were turned to lower case before opening, this project would be read
    // instead and "wrong folder" would be listed. The test needs a file system that tells the two
    // spellings apart.
    dir_.Write("proj/p.dsp", "SOURCE=.\\other.cpp\n");
    dir_.Write("proj/other.cpp", "// NOTE: wrong folder\n");
    Result r = View({dir_.Dir() + "Proj/p.dsp"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Foo.cpp and foo.cpp are one key; the first listed is read.
    EXPECT_EQ(Findings(r.out, dir_.Dir()),
              (std::vector<std::string>{"Proj/Foo.cpp(1): // NOTE:  : upper "}));

    // Directories sort by their lower-case form: Common/ between app/ and lib/.
    dir_.Write("mix/w.dsw", "Project: \"W\"=.\\w.dsp - Package Owner=<4>\n");
    // The sources are listed in the reverse of the expected order, so the result can come only
    // from the sort. By plain byte values Common would be first, since capital letters precede
    // small ones.
    dir_.Write("mix/w.dsp", "SOURCE=lib\\l.c\nSOURCE=Common\\c.c\nSOURCE=app\\a.c\n");
    dir_.Write("mix/lib/l.c", "// NOTE: l\n");
    dir_.Write("mix/Common/c.c", "// NOTE: c\n");
    dir_.Write("mix/app/a.c", "// NOTE: a\n");
    r = View({"--sort", "file-directory", dir_.Dir() + "mix/w.dsw"});
    EXPECT_EQ(
        Findings(r.out, dir_.Dir() + "mix/"),
        (std::vector<std::string>{"app/a.c(1): // NOTE:  : a ", "Common/c.c(1): // NOTE:  : c ",
                                  "lib/l.c(1): // NOTE:  : l "}));
}

TEST_F(ViewVerbTest, TrueLineNumbersTheExtensionSettingAndAnEmptyStoredKeyword) {
    // The keyword on the second line stands behind 10000 other characters. If a long line were
    // counted once for each piece read, this finding and the one below it would get numbers higher
    // than 2 and 3.
    dir_.Write("App/Main.cpp", "// x\n" + std::string(10000, 'q') + " // NOTE: in piece two\n" +
                                   "// NOTE: third\n");
    dir_.Write("App/App.dsp", "SOURCE=.\\Main.cpp\nSOURCE=.\\extra.inl\n");
    dir_.Write("App/extra.inl", "// NOTE: inline\n");
    ASSERT_EQ(Settings({"set", "search\\search2", ""}).code, 0);
    Result r = View({"--active-only", workspace_});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Findings(r.out, dir_.Dir()),
              (std::vector<std::string>{"App/Main.cpp(2): // NOTE:  : in piece two NOTE: third ",
                                        "App/Main.cpp(3): // NOTE:  : third "}));
    // The stored list replaces the default extensions, which leave .inl out. The two findings from
    // before plus the one in extra.inl make three.
    ASSERT_EQ(Settings({"set", "keywords_optdlg\\extensions", ".cpp;.inl;"}).code, 0);
    r = View({"--active-only", workspace_});
    EXPECT_EQ(Findings(r.out, dir_.Dir()).size(), 3u);
    EXPECT_NE(r.out.find("extra.inl(1): // NOTE:  : inline"), std::string::npos) << r.out;
}

TEST_F(ViewVerbTest, AFifoAsWorkspaceOrProjectIsRefusedWithoutBlocking) {
    // Nothing ever writes to this pipe, so a blocking open would show as a hanging test and not as
    // a failed check.
    ASSERT_EQ(::mkfifo((dir_.Dir() + "pipe.dsw").c_str(), 0600), 0);
    Result r = View({dir_.Dir() + "pipe.dsw"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot read workspace " + dir_.Dir() + "pipe.dsw: not a regular file"),
              std::string::npos)
        << r.err;
    ASSERT_EQ(::mkfifo((dir_.Dir() + "Lib/gone.cpp").c_str(), 0600), 0);
    // The regular file has to go first, because mkfifo fails when the name is already taken.
    std::filesystem::remove(dir_.Path() / "App/App.dsp");
    ASSERT_EQ(::mkfifo((dir_.Dir() + "App/App.dsp").c_str(), 0600), 0);
    r = View({workspace_});
    // A project or source that cannot be read leaves the exit code at 0 with a warning, whereas
    // the workspace itself being a pipe gave 1 above.
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(
        r.err.find("warning: project \"App\": " + dir_.Dir() + "App/App.dsp: not a regular file"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("gone.cpp: not a regular file"), std::string::npos) << r.err;
}

TEST_F(ViewVerbTest, EveryVerbFailsWhenStandardOutputCannotBeWritten) {
    // Writes to this Linux device fail as if the disk were full, which gives a dependable output
    // error without filling anything.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    const std::string registry = " --registry '" + gRegistry + "'";
    // These strings pass through C++ and then the shell: the four backslashes in the "settings
    // get" entry become two in the string and one in the argument the program sees. The register
    // entry stands before unregister because both work on the same registry file, one after the
    // other.
    std::vector<std::string> verbs = {"view" + registry,
                                      "settings list" + registry,
                                      "settings get search\\\\search1" + registry,
                                      "register" + registry,
                                      "options --page about" + registry,
                                      "unregister" + registry,
                                      "check-update --help",
                                      "stl --help",
                                      "reparse --help",
                                      "tabify --help",
                                      "codeblocks --help",
                                      "help",
                                      "version"};
    if (std::filesystem::exists(std::filesystem::path(QM_CLI_BINARY).parent_path() /
                                "quillmark-gui")) {
        verbs.push_back("gui --help");  // the desktop program's own check
    }
    for (const std::string& verb : verbs) {
        SCOPED_TRACE(verb);
        // The error file is overwritten for each verb, so the message found in it belongs to the
        // verb just run.
        const std::string command =
            QM_CLI_BINARY " " + verb + " >/dev/full 2>'" + dir_.Dir() + "err.txt'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string err = test::ReadBytes(dir_.Dir() + "err.txt");
        EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
    }
}

TEST_F(ViewVerbTest, TheBinaryPrintsTheDemoWorkspace) {
    // No workspace is named, and the command then lists the demo workspace. Errors are merged into
    // the output, so a failure shows its reason.
    const std::string command =
        "QUILLMARK_REGISTRY='" + gRegistry + "' " QM_CLI_BINARY " view 2>&1";
    const test::ShellRun run = test::RunShell(command);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out;
    EXPECT_NE(run.out.find("Main.cpp(5): // NOTE:  : the command line is ignored"),
              std::string::npos)
        << run.out;
}

// The gui verb hands the process to the desktop program beside the binary.
TEST_F(ViewVerbTest, TheGuiVerbRunsTheDesktopProgramOrSaysWhyNot) {
    // The desktop program is optional in a build. What is expected below depends on whether it
    // lies beside the binary, so the test checks something useful either way.
    const bool built = std::filesystem::exists(std::filesystem::path(QM_CLI_BINARY).parent_path() /
                                               "quillmark-gui");
    struct Case {
        std::string args;
        int code;
        std::string text;
    };
    const Case cases[] = {
        {"gui --help", built ? 0 : 1,
         built ? "usage: quillmark gui [WORKSPACE]" : "no desktop front end"},
        {"gui --bogus", built ? 2 : 1, built ? "unknown option --bogus" : "no desktop front end"},
        {"gui", 1, built ? "no display" : "no desktop front end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Both display variables are emptied, so that no window opens on a developer's desktop and
        // the plain "gui" case fails in the same way on any machine.
        const std::string command =
            "DISPLAY= WAYLAND_DISPLAY= " QM_CLI_BINARY " " + c.args + " 2>&1";
        const test::ShellRun run = test::RunShell(command);
        ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
        EXPECT_EQ(WEXITSTATUS(run.status), c.code) << run.out;
        EXPECT_NE(run.out.find(c.text), std::string::npos) << run.out;
    }
}

// Runs the same arguments on both routes and demands identical output and messages. A change to
// sorting, filtering or formatting on one route alone therefore fails here.
TEST_F(ViewVerbTest, TheAddInPrintsWhatTheEngineDirectlyPrints) {
    bench::SyntheticWorkspace generated(240, 6);
    const std::string dsw = (generated.root / "generated.dsw").string();
    {
        // The inner block closes the stream, and so flushes the file, before any View reads it.
        // For p = 3 the line names project "p3" at .\projects\p3.dsp, the project that one of the
        // cases selects.
        std::ofstream out(dsw, std::ios::binary);
        for (std::size_t p = 0; p < generated.projects.size(); ++p) {
            out << "Project: \"p" << p << "\"=.\\projects\\p" << p << ".dsp - Package Owner=<4>\n";
        }
    }
    dir_.Write("tree/B/x.cpp", "// NOTE: same\n");
    dir_.Write("tree/a/y.cpp", "// NOTE: same\n// TODO: a\n");
    dir_.Write("tree/top.h", "// NOTE: top\n");
    ASSERT_EQ(Settings({"set", "search\\search2", "// TODO: "}).code, 0);
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"demo", {QM_DEMO_WORKSPACE_FOR_TEST}},
        {"demo, one keyword", {"--keyword", "// NOTE: ", QM_DEMO_WORKSPACE_FOR_TEST}},
        {"generated", {dsw}},
        {"generated, sorted by text", {"--sort", "search-results,file-name", dsw}},
        {"generated, a keyword not stored", {"--keyword", "remember", dsw}},
        {"generated, one project", {"--active", "p3", "--active-only", dsw}},
        {"two projects", {workspace_}},
        {"folder", {dir_.Dir() + "tree"}},
        {"folder, ties by project", {"--sort", "search-results", dir_.Dir() + "tree"}},
        {"folder, the first project only", {"--active-only", dir_.Dir() + "tree"}},
        {"generated folder", {generated.sources.string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result addIn = View(c.args);
        Result direct = View(c.args, kDirect);
        ASSERT_EQ(addIn.code, 0) << addIn.err;
        EXPECT_EQ(direct.code, 0) << direct.err;
        // More than one line means the banner and at least one finding; two equally empty listings
        // would otherwise pass as a match.
        EXPECT_GT(std::count(addIn.out.begin(), addIn.out.end(), '\n'), 1) << addIn.out;
        EXPECT_EQ(addIn.out, direct.out);
        EXPECT_EQ(addIn.err, direct.err);
    }
    // The add-in path is the one taken: without a module it cannot list.
    Result none = View({workspace_}, {}, dir_.Dir() + "none.so");
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("cannot load the add-in"), std::string::npos) << none.err;
    EXPECT_TRUE(none.out.empty());
    EXPECT_EQ(View({dir_.Dir() + "tree"}, {}, dir_.Dir() + "none.so").code, 1);
    // The gnu form succeeds with the same missing module, which shows that it does not need the
    // add-in.
    EXPECT_EQ(View({"--format", "gnu", workspace_}, {}, dir_.Dir() + "none.so").code, 0);
}

}  // namespace
}  // namespace qm::cli
