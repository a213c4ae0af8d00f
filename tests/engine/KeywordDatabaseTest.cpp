/*
 * Runs a keyword database over real files in a temp folder and reads back its tree, which leads
 * from project to file to keyword to line. The first tests check what a parse stores and what a
 * reparse of one file replaces; the later ones check how a running parse gets on with a stop, a
 * reparse, a second run and the end of its database. A parse works on its own thread and holds the
 * database's lock, so a test waits on the thread's handle before it reads. Where timing matters, a
 * gate is set before RunParse and holds the thread at a named file until the test opens it or the
 * parse is stopped.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <future>

#include "engine/CKeywordDatabase.h"
#include "engine/CQuillException.h"
#include "platform/fs/Path.h"
#include "support/ParseThreadGate.h"
#include "support/TempDir.h"

namespace qm::engine {
namespace {

// A workspace on disk: project files under lower-case full paths.
class DatabaseTest : public ::testing::Test {
protected:
    // The file is written under the name as given, but the returned path is in lower case. It is
    // the key the database is asked with, and need not open a file where case counts.
    std::string Project(const std::string& name, const std::string& sources) {
        dir_.Write(name, sources);
        return platform::AsciiLower(dir_.Dir() + name);
    }
    std::string Source(const std::string& name, const std::string& text) {
        dir_.Write(name, text);
        return platform::AsciiLower(dir_.Dir() + name);
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    static void Parse(CKeywordDatabase& database) {
        ASSERT_EQ(database.RunParse().Wait(platform::kInfinite), platform::kWaitObject0);
    }
    static std::string FindingAt(CKeywordDatabase& database, const std::string& project,
                                 const std::string& file, const std::string& keyword,
                                 std::int32_t line) {
        auto state = database.Lock();
        auto& results = state->tree.Find(project)->second.at(file).Find(keyword)->second;
        auto it = results.Entries().find(line);
        return it == results.Entries().end() ? "<none>" : std::string(results.TextOf(*it));
    }

    test::TempDir dir_;
};

TEST_F(DatabaseTest, ParsesEveryProjectOnItsThread) {
    std::string a = Source("src/A.cpp", "// NOTE: in a\n");
    std::string shared = Source("src/shared.h", "// NOTE: shared\n");
    std::string p1 = Project("one/One.dsp",
                             "SOURCE=..\\src\\A.cpp\nSOURCE=..\\src\\shared.h\n"
                             "SOURCE=..\\src\\A.cpp\n");
    std::string p2 = Project("two/two.dsp", "SOURCE=..\\SRC\\Shared.H\n");
    std::string missing = platform::AsciiLower(dir_.Dir() + "gone/gone.dsp");
    CKeywordDatabase database({p1, p2, missing}, {"// NOTE: "});
    Parse(database);

    // Still held when FindingAt locks again below, so the lock has to admit the thread that
    // already owns it.
    auto state = database.Lock();
    EXPECT_EQ(state->tree.Count(), 3);
    auto& tree = state->tree.Entries();
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree.at(p1).size(), 2u);  // listed twice, held once
    EXPECT_EQ(tree.at(p2).size(), 1u);  // the shared file is under both projects
    EXPECT_TRUE(tree.at(missing).empty());
    EXPECT_EQ(FindingAt(database, p1, a, "// NOTE: ", 1), "in a\n");
    EXPECT_EQ(FindingAt(database, p2, shared, "// NOTE: ", 1), "shared\n");
    // Counted per project: two files under p1 and the shared one again under p2, with nothing for
    // the missing project.
    EXPECT_EQ(database.Progress().filesScanned, 3u);
}

TEST_F(DatabaseTest, AppendsTheAllCommentsKeywordOnce) {
    std::string p = Project("p.dsp", "SOURCE=a.cpp\n");
    std::string a = Source("a.cpp", "// plain comment TODO\n// goes on\nint x;\n// alone\n");
    CKeywordDatabase database({p}, {"TODO"});
    Parse(database);
    Parse(database);
    // Two parses have run by now, and "// " is still there just once.
    EXPECT_EQ(database.Lock()->keywords, (std::vector<std::string>{"TODO", "// "}));
    EXPECT_EQ(FindingAt(database, p, a, "// ", 1), "plain comment TODO\n");
    // Of the comment lines only those a finding's line in the listing can
    // show are kept; all of them are counted.
    EXPECT_EQ(FindingAt(database, p, a, "// ", 2), "goes on\n");
    EXPECT_EQ(FindingAt(database, p, a, "// ", 4), "<none>");
    auto state = database.Lock();
    EXPECT_EQ(state->tree.Find(p)->second.at(a).Find("// ")->second.Count(), 3);
}

TEST_F(DatabaseTest, AnOnlyProjectThatDoesNotExistIsHeldEmpty) {
    std::string missing = platform::AsciiLower(dir_.Dir() + "none.dsp");
    CKeywordDatabase database({missing}, {"// NOTE: "});
    Parse(database);
    auto state = database.Lock();
    EXPECT_EQ(state->tree.Count(), 1);
    EXPECT_TRUE(state->tree.Find(missing)->second.empty());
}

TEST_F(DatabaseTest, ReparseFileRescansOneFileOfOneProject) {
    std::string a = Source("a.cpp", "// NOTE: old\n");
    std::string b = Source("b.cpp", "// NOTE: b\n");
    std::string p1 = Project("p1.dsp", "SOURCE=a.cpp\n");
    std::string p2 = Project("p2.dsp", "SOURCE=b.cpp\n");
    CKeywordDatabase database({p1, p2}, {"// NOTE: "});
    EXPECT_THROW(database.ReparseFile(p1, a), CQuillNoElements);  // nothing parsed yet
    Parse(database);

    dir_.Write("a.cpp", "int x;\n// NOTE: new\n");
    dir_.Write("b.cpp", "// NOTE: changed\n");
    database.ReparseFile(p1, platform::AsciiLower(dir_.Dir()) + "A.CPP");  // lower-cased first
    EXPECT_EQ(FindingAt(database, p1, a, "// NOTE: ", 2), "new\n");
    EXPECT_EQ(FindingAt(database, p1, a, "// NOTE: ", 1), "<none>");

    EXPECT_THROW(database.ReparseFile(p1, b), CQuillNoElements);  // b is p2's
    EXPECT_THROW(database.ReparseFile("/no/such.dsp", a), CQuillNoElements);
    EXPECT_EQ(FindingAt(database, p2, b, "// NOTE: ", 1), "b\n");  // unchanged
}

TEST_F(DatabaseTest, HostileSourcesAreSkippedWithoutAHang) {
    std::filesystem::create_directories(dir_.Path() / "folder.cpp");
    // Opening a pipe for reading normally blocks until someone writes to it, and nobody does here,
    // so a scan that simply opened it would never end.
    ASSERT_EQ(::mkfifo((dir_.Dir() + "pipe.cpp").c_str(), 0600), 0);
    std::filesystem::create_symlink("loop2.h", dir_.Path() / "loop1.h");
    std::filesystem::create_symlink("loop1.h", dir_.Path() / "loop2.h");
    std::string binary =
        Source("binary.cpp", std::string("\0\xff// NOTE: \0x\n\x80// NOTE: ok\n", 28));
    std::string p = Project("p.dsp",
                            "SOURCE=folder.cpp\nSOURCE=pipe.cpp\nSOURCE=loop1.h\nSOURCE=absent.c\n"
                            "SOURCE=binary.cpp\nSOURCE=" +
                                std::string(10000, 'z') + ".cpp\n");
    CKeywordDatabase database({p}, {"// NOTE: "});
    Parse(database);
    auto state = database.Lock();
    auto& files = state->tree.Entries().at(p);
    // The folder, the pipe, the link loop and the absent file are held as well, each without
    // results, beside binary.cpp.
    EXPECT_EQ(files.size(), 5u);  // the overlong line is read in pieces, none a source
    for (auto& [path, scanner] : files) {
        SCOPED_TRACE(path);
        EXPECT_EQ(scanner.Count(), path == binary ? 2 : 0);
    }
    EXPECT_EQ(FindingAt(database, p, binary, "// NOTE: ", 2), "ok\n");
}

// A workspace of many files; a gate holds its parse at a chosen point, so a
// test knows the parse is still running when it acts.
class LargeWorkspace : public DatabaseTest {
protected:
    void SetUp() override {
        std::string dsp;
        for (int i = 0; i < 400; ++i) {
            std::string name = "f" + std::to_string(i) + ".cpp";
            dir_.Write(name, std::string(2000, 'x') + "\n// NOTE: n\n");
            dsp += "SOURCE=" + name + "\n";
        }
        project_ = Project("big.dsp", dsp);
    }
    // The path in the form the database uses, as a key in the tree and as the name the gate is
    // told to hold at.
    std::string File(int i) const {
        return platform::AsciiLower(dir_.Dir() + "f" + std::to_string(i) + ".cpp");
    }
    std::vector<std::string> Keywords() const { return {"// NOTE: "}; }
    std::string project_;
};

TEST_F(LargeWorkspace, DiscardingARunningParseStopsItCleanly) {
    // Declared before the database and so destroyed after it: the parse may still call into the
    // gate while the database is being taken down.
    test::ParseThreadGate gate(File(7));
    auto database = std::make_unique<CKeywordDatabase>(std::vector{project_}, Keywords());
    database->SetParseGate(gate.Callable());
    platform::ThreadHandle parse = database->RunParse();
    gate.WaitUntilHeld();  // running, holding the lock, at f7
    EXPECT_TRUE(parse.IsRunning());
    database.reset();
    // A wait of 0 only asks whether the thread has ended, so this shows that the destructor did
    // not return before it had.
    EXPECT_EQ(parse.Wait(0), platform::kWaitObject0);
    EXPECT_TRUE(gate.LeftByStop());
}

TEST_F(LargeWorkspace, AStoppedParseLeavesTheLockFreeAndCanRunAgain) {
    test::ParseThreadGate gate(File(7));
    CKeywordDatabase database({project_}, Keywords());
    database.SetParseGate(gate.Callable());
    platform::ThreadHandle parse = database.RunParse();
    gate.WaitUntilHeld();
    database.Stop();
    EXPECT_EQ(parse.Wait(0), platform::kWaitObject0);
    EXPECT_TRUE(gate.LeftByStop());
    EXPECT_LT(database.Progress().filesScanned, 400u);
    // The file it was held at was never scanned.
    EXPECT_TRUE(database.Lock()->tree.Entries().at(project_).at(File(7)).Entries().empty());

    // Takes the gate out, which would otherwise be called by the next run too. The count below is
    // 400, not 400 plus the files of the stopped run: each run counts from zero.
    database.SetParseGate({});
    Parse(database);
    EXPECT_EQ(database.Lock()->tree.Entries().at(project_).size(), 400u);
    EXPECT_EQ(database.Progress().filesScanned, 400u);
    EXPECT_EQ(FindingAt(database, project_, File(7), "// NOTE: ", 2), "n\n");
}

TEST_F(LargeWorkspace, AReparseDuringAParseWaitsForItsEnd) {
    test::ParseThreadGate gate(File(3));
    CKeywordDatabase database({project_}, Keywords());
    database.SetParseGate(gate.Callable());
    platform::ThreadHandle parse = database.RunParse();
    gate.WaitUntilHeld();  // the parse holds the lock
    // Tells the test that the saver is about to call ReparseFile, not that it already waits. If it
    // gets to the lock late, the parse has ended by then and the answer is still 1.
    std::promise<void> calling;
    platform::Thread saver([&](const std::stop_token&) {
        calling.set_value();
        database.ReparseFile(project_, File(7));
        // The lock came free only with the end of the parse.
        return parse.Wait(0) == platform::kWaitObject0 ? 1u : 0u;
    });
    calling.get_future().wait();
    gate.Open();
    ASSERT_EQ(saver.Handle().Wait(platform::kInfinite), platform::kWaitObject0);
    EXPECT_EQ(saver.Handle().ExitCode(), 1u);
    // The reparse waited for the parse and did not stop it to get the lock.
    EXPECT_FALSE(gate.LeftByStop());
    EXPECT_EQ(FindingAt(database, project_, File(7), "// NOTE: ", 2), "n\n");
}

TEST_F(LargeWorkspace, ASecondRunLetsTheRunningParseFinishFirst) {
    test::ParseThreadGate gate("");  // the first parse, before it takes the lock
    CKeywordDatabase database({project_}, Keywords());
    database.SetParseGate(gate.Callable());
    platform::ThreadHandle first = database.RunParse();
    gate.WaitUntilHeld();
    platform::ThreadHandle second;
    // The second RunParse has its own thread because it may wait for the first parse, which can't
    // end before the gate opens. Join comes before second is read, so the assignment is complete.
    platform::Thread rerun([&](const std::stop_token&) {
        second = database.RunParse();
        return 0u;
    });
    gate.Open();
    rerun.Join();
    ASSERT_EQ(second.Wait(platform::kInfinite), platform::kWaitObject0);
    EXPECT_EQ(first.Wait(0), platform::kWaitObject0);
    EXPECT_FALSE(gate.LeftByStop());  // the first parse was not stopped...
    EXPECT_EQ(gate.Starts(), 2u);
    EXPECT_EQ(gate.Files(), 800u);  // ...but scanned every file, then the second did
    EXPECT_EQ(database.Progress().filesScanned, 400u);
}

TEST_F(LargeWorkspace, ADatabaseDiscardedFromInsideItsParseIsNeverUsedAfterwards) {
    auto database = std::make_unique<CKeywordDatabase>(std::vector{project_}, Keywords());
    // The parse thread itself drops the last owner, as a host callback might.
    database->SetParseGate([&](std::string_view file, const std::stop_token&) {
        // An empty name marks the start of a parse, before any file. The destructor then runs on
        // the parse thread, so it can't wait for that thread to end, and nothing the thread
        // touches afterwards may belong to the database.
        if (file.empty()) {
            database.reset();
        }
    });
    platform::ThreadHandle parse = database->RunParse();
    // Bounded, so a parse that waits for itself fails instead of hanging.
    ASSERT_EQ(parse.Wait(60000), platform::kWaitObject0);
    EXPECT_EQ(database, nullptr);
}

}  // namespace
}  // namespace qm::engine
