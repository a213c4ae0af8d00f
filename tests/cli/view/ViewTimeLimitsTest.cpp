#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

#include "HeldUnderGdb.h"
#include "cli/settings/SettingsCommand.h"
#include "cli/standin/HeadlessIde.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

// The time limits of `quillmark view` (and `reparse`) on the path users
// take: the real binary, the add-in module loaded into the headless
// stand-in IDE. gdb holds a thread of the module's parse, or of its
// printing of the listing, at a breakpoint for good; the binary must give
// up with exit code 3 and its message while that thread is still held.
// Held until the end, the work had not ended when the limit passed.

// A run proves something only when the work reached the breakpoint before
// the limit ended the program; on a machine under heavy load it may not
// have, and the run is made again with a longer limit.
constexpr std::uint32_t kLimits[] = {1000, 8000};

constexpr char kParseAt[] = "qm::engine::CSourceScanner::Execute";  // reads a source file
// The listing collected and sorted, before its first block goes out.
constexpr char kPrintAt[] = "qm::engine::FindingListing::PrintBlocks";

class ViewTimeLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Write("ws.dsw", "Project: \"App\"=.\\App\\App.dsp - Package Owner=<4>\r\n");
        dir_.Write("App/App.dsp", "SOURCE=.\\Main.cpp\r\n");
        dir_.Write("App/Main.cpp", "// NOTE: first\r\nint x;\r\n// NOTE: second\r\n");
        workspace_ = dir_.Dir() + "ws.dsw";
        registry_ = dir_.Dir() + "registry.reg";
    }

    void Store(const std::string& key, std::uint32_t ms) {
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(
            RunSettingsCommand({"set", "--force", key, std::to_string(ms), "--registry", registry_},
                               out, err),
            0)
            << err.str();
    }

    // What the binary prints for `verb` and its arguments (shell words)
    // without gdb.
    std::string Output(const std::string& verbAndArguments) {
        const test::ShellRun run = test::RunShell("'" QM_CLI_BINARY "' " + verbAndArguments +
                                                  " --registry '" + registry_ + "' 2>/dev/null");
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out;
        return run.out;
    }

    // The arguments after the verb: the workspace with a parse time given.
    std::vector<std::string> ParseTime(std::uint32_t ms) const {
        return {workspace_, "--parse-time", std::to_string(ms), "--registry", registry_};
    }
    // The same with both limits stored (and --stored-limits).
    std::vector<std::string> StoredLimits(std::uint32_t parseMs, std::uint32_t showMs) {
        Store("sorting_optdlg\\parsetime", parseMs);
        Store("sorting_optdlg\\showtime", showMs);
        return {workspace_, "--stored-limits", "--registry", registry_};
    }

    // Runs `quillmark VERB` under gdb with each limit in turn (`prepare`
    // gives the arguments after the verb for a limit) until a thread is held.
    test::HeldRun RunHeld(const std::function<std::vector<std::string>(std::uint32_t)>& prepare,
                          const char* breakAt, int passHits, std::uint32_t& limit,
                          bool terminal = false, const char* verb = "view") {
        test::HeldRun run;
        for (std::uint32_t ms : kLimits) {
            limit = ms;
            std::vector<std::string> args{verb};
            for (std::string& arg : prepare(ms)) {
                args.push_back(std::move(arg));
            }
            run = test::RunHeldUnderGdb(
                {QM_CLI_BINARY, args, breakAt, passHits, dir_.Dir(), terminal});
            if (!run.failure.empty() || !run.held.empty()) {
                break;
            }
            std::printf("no thread reached %s within %u ms; again with a longer limit\n", breakAt,
                        ms);
        }
        return run;
    }

    // Every held thread is the module's, stopped where it was asked to.
    static void ExpectHeldInTheModule(const test::HeldRun& run, const char* function) {
        ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.Transcript();
        ASSERT_FALSE(run.held.empty()) << run.Transcript();
        for (const test::HeldThread& thread : run.held) {
            // gdb names some functions with their parameter list.
            const std::string named = thread.function.substr(0, thread.function.find('('));
            EXPECT_EQ(named, function) << thread.function;
            std::error_code ec;
            EXPECT_TRUE(std::filesystem::equivalent(thread.library, QM_ADDIN_MODULE, ec))
                << "thread " << thread.id << " held in \"" << thread.library << "\"";
        }
        EXPECT_FALSE(run.heldResumed) << run.Transcript();
    }

    test::TempDir dir_;
    std::string workspace_;
    std::string registry_;
};

TEST_F(ViewTimeLimitsTest, ParseTimeGivesUpOnTheModulesParse) {
    std::uint32_t limit = 0;
    test::HeldRun run =
        RunHeld([&](std::uint32_t ms) { return ParseTime(ms); }, kParseAt, 0, limit);
    ExpectHeldInTheModule(run, kParseAt);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err,
              "quillmark view: the parse did not end within " + std::to_string(limit) + " ms\n");
    EXPECT_EQ(run.out, "");
}

TEST_F(ViewTimeLimitsTest, StoredParseTimeGivesUpOnTheModulesParse) {
    std::uint32_t limit = 0;
    test::HeldRun run =
        RunHeld([&](std::uint32_t ms) { return StoredLimits(ms, 600000); }, kParseAt, 0, limit);
    ExpectHeldInTheModule(run, kParseAt);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err,
              "quillmark view: the parse did not end within " + std::to_string(limit) + " ms\n");
    EXPECT_EQ(run.out, "");
}

TEST_F(ViewTimeLimitsTest, StoredShowTimeGivesUpOnTheModulesListing) {
    const std::string full = Output("view '" + workspace_ + "'");
    // The banner and two findings; the listing is held before them.
    ASSERT_EQ(std::count(full.begin(), full.end(), '\n'), 3) << full;
    const std::string printed = full.substr(0, full.find('\n') + 1);
    std::uint32_t limit = 0;
    test::HeldRun run =
        RunHeld([&](std::uint32_t ms) { return StoredLimits(600000, ms); }, kPrintAt, 0, limit);
    ExpectHeldInTheModule(run, kPrintAt);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, "quillmark view: the listing did not end within " + std::to_string(limit) +
                           " ms (sorting_optdlg\\showtime)\n");
    // The banner, and nothing of the listing that was held.
    EXPECT_EQ(run.out, printed);
}

// Control characters shown, for a failure message.
std::string Visible(const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n\n";
        } else if (c == '\033') {
            shown += "\\e";
        } else {
            shown += c;
        }
    }
    return shown;
}

TEST_F(ViewTimeLimitsTest, OnATerminalTheWaitForTheModuleDrawsAProgressLine) {
    std::uint32_t limit = 0;
    test::HeldRun run =
        RunHeld([&](std::uint32_t ms) { return ParseTime(ms); }, kParseAt, 0, limit, true);
    ExpectHeldInTheModule(run, kParseAt);
    EXPECT_EQ(run.exitCode, 3);
    // The wait outlasts a tick (the limit is longer): the line is drawn,
    // with nothing listed while the parse is held, and cleared before the
    // message.
    ASSERT_GT(limit, HeadlessIde::kTickMs);
    const std::regex drawn(R"((\r\x1b\[Kthrough the add-in: [0-9]+\.[0-9] s, 0 lines listed)+)"
                           R"(\r\x1b\[Kquillmark view: the parse did not end within )" +
                           std::to_string(limit) + R"( ms\n)");
    EXPECT_TRUE(std::regex_match(run.out, drawn)) << Visible(run.out);
}

TEST_F(ViewTimeLimitsTest, ReparseGivesUpOnTheModulesParseAtTheStoredParseTime) {
    // The pane of a full run opens with the add-in's banner.
    Store("sorting_optdlg\\parsetime", 600000);
    const std::string full = Output("reparse '" + workspace_ + "' --stored-limits");
    const std::string banner = full.substr(0, full.find('\n') + 1);
    ASSERT_NE(full, banner) << full;
    std::uint32_t limit = 0;
    test::HeldRun run = RunHeld([&](std::uint32_t ms) { return StoredLimits(ms, 600000); },
                                kParseAt, 0, limit, false, "reparse");
    ExpectHeldInTheModule(run, kParseAt);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, "quillmark reparse: the listing did not finish within the time limits\n");
    EXPECT_EQ(run.out, banner);  // nothing listed
}

}  // namespace
}  // namespace qm::cli
