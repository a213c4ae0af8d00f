/*
 * Runs a separate child program that installs the crash handler and then dies of a chosen fault,
 * and checks both how the child ended and what it left in its log. A fault ends the process, so
 * nothing here can be tested in the test's own process. RunChild starts the child and waits for
 * its raw wait status, after which Log reads the report. The status is checked first, since a
 * child that hung or exited normally makes the log meaningless.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>

#include "options/crash/CrashHandler.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::options {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Runs the crash child with its log in a temp folder that does not exist yet.
class CrashHandlerTest : public ::testing::Test {
protected:
    std::string LogPath() const { return dir_.Dir() + "state/quillmark/quillmark.log"; }

    // Only starts the child, so a test can have several running at once; the caller must wait for
    // the returned pid. The program goes in front of the arguments, which makes the fault's name
    // the child's argv[1].
    static pid_t StartChild(std::vector<std::string> args, const std::string& logPath) {
        args.insert(args.begin(), QM_CRASH_CHILD);
        // The sanitizers' own fault handlers would end the child before the
        // default action could: leave the signals to us.
        const std::string quiet =
            "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:"
            "detect_leaks=0:report_signal_unsafe=0:halt_on_error=1:fast_unwind_on_malloc=0";
        return test::SpawnProgram(args, {"QUILLMARK_LOG=" + logPath, "ASAN_OPTIONS=" + quiet,
                                         "TSAN_OPTIONS=" + quiet, "UBSAN_OPTIONS=" + quiet});
    }

    // A report that hangs would hang the test; past this it counts as one.
    static constexpr int kHangMs = 60000;

    // A hung child gives -1, which glibc's WIFSIGNALED does not take for a death by signal, so the
    // callers' ASSERT stops the test there.
    int RunChild(std::vector<std::string> args) {
        std::optional<int> status = test::WaitChildAtMost(StartChild(args, LogPath()), kHangMs);
        EXPECT_TRUE(status.has_value()) << "the child hung";
        return status.value_or(-1);
    }

    std::string Log() const { return test::ReadBytes(LogPath()); }

    // New for each test, so reports of different tests never mix. The state/quillmark folders are
    // missing at first, and for a plain "segv" only the handler can make them.
    test::TempDir dir_;
};

TEST_F(CrashHandlerTest, AccessViolationReportWithSymbolsAndDefaultEnd) {
    int status = RunChild({"segv"});
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    std::string log = Log();
    EXPECT_THAT(log, StartsWith("\n-= EXCEPTION LOGGING OR APPLICATION FAULT PROCEDURE =-\n"
                                "Exception code: C0000005 ACCESS_VIOLATION\n"
                                "Fault address:  "));
    // The dot does not match a line end, so the program's name must stand on the same line as the
    // address: the fault is placed in the child itself, not in a library.
    EXPECT_TRUE(std::regex_search(
        log, std::regex("Fault address:  [0-9A-F]{16} 0[1-9]:[0-9A-F]{16} .*qm_crash_child\n")))
        << log;
    // The values differ from run to run, so only the layout is fixed: the old 32-bit register
    // names, in this order, with 16 digits for 64-bit values.
    EXPECT_TRUE(
        std::regex_search(log, std::regex("\nRegisters:\nEAX:[0-9A-F]{16}\nEBX:[0-9A-F]{16}\n"
                                          "ECX:[0-9A-F]{16}\nEDX:[0-9A-F]{16}\n"
                                          "ESI:[0-9A-F]{16}\nEDI:[0-9A-F]{16}\n"
                                          "CS:EIP:[0-9A-F]{4}:[0-9A-F]{16}\n"
                                          "SS:ESP:[0-9A-F]{4}:[0-9A-F]{16}  EBP:[0-9A-F]{16}\n"
                                          "DS:[0-9A-F]{4}  ES:[0-9A-F]{4}  FS:[0-9A-F]{4}  "
                                          "GS:[0-9A-F]{4}\nFlags:[0-9A-F]{8}\n")))
        << log;
    EXPECT_THAT(log, HasSubstr("\nModules in memory:\n"));
    EXPECT_THAT(log, HasSubstr("qm_crash_child \n"));
    EXPECT_THAT(log, HasSubstr("\nCall stack:\nAddress   Frame\n"));
    // The faulting frame first, by name, with its source line.
    EXPECT_TRUE(std::regex_search(
        log, std::regex("Address   Frame\n[0-9a-f]{16}  [0-9a-f]{16}  "
                        "[^\n]*CrashChildAccessViolation\\(\\)\\+[0-9A-F]+ : file path : "
                        "[^\n]*CrashChild\\.cpp\\( [0-9]+ \\)\n")))
        << log;
    // The fault lies two calls below main, through Fault, so this shows that the stack was
    // followed to its outer end and not just for the first frame.
    EXPECT_THAT(log, HasSubstr("main+"));
}

TEST_F(CrashHandlerTest, EachFaultGetsItsCodeAndTheProcessEndsAsItWould) {
    struct Case {
        const char* kind;
        const char* line;
        int signal;
    };
    // A stack overflow arrives as SIGSEGV just like a bad access, so the handler has to tell them
    // apart: the code is C00000FD here and C0000005 for "segv", while the process ends by the same
    // signal.
    const Case cases[] = {
        {"fpe", "Exception code: C0000094 INT_DIVIDE_BY_ZERO\n", SIGFPE},
        {"ill", "Exception code: C000001D ILLEGAL_INSTRUCTION\n", SIGILL},
        {"bus", "Exception code: C0000006 IN_PAGE_ERROR\n", SIGBUS},
        {"trap", "Exception code: 80000003 BREAKPOINT\n", SIGTRAP},
        {"abort", "Exception code: 40000015 Aborted\n", SIGABRT},
        {"overflow", "Exception code: C00000FD STACK_OVERFLOW\n", SIGSEGV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Reports are appended to the log, so one left from the case before could satisfy the call
        // stack check below.
        std::filesystem::remove(LogPath());
        int status = RunChild({c.kind});
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_THAT(Log(), HasSubstr(c.line));
        EXPECT_THAT(Log(), HasSubstr("\nCall stack:\n"));
    }
}

TEST_F(CrashHandlerTest, PreviousHandlerRunsAfterTheReport) {
    std::string marker = dir_.Dir() + "marker";
    // The child sets the earlier handler before it installs ours. That handler writes the marker,
    // restores the default action and returns; the faulting instruction then runs again and ends
    // the process, so SIGSEGV is still the expected end.
    int status = RunChild({"segv", "--logger", "--previous", marker});
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    std::ifstream in(marker);
    std::string line;
    // If the marker was never written, the line stays empty and the comparison fails.
    std::getline(in, line);
    EXPECT_EQ(line, "previous handler ran");
    EXPECT_THAT(Log(), HasSubstr("Exception code: C0000005 ACCESS_VIOLATION\n"));
}

TEST_F(CrashHandlerTest, WithoutLibdwThePlainStackIsWrittenAndEarlierLogsStay) {
    std::filesystem::create_directories(std::filesystem::path(LogPath()).parent_path());
    { std::ofstream(LogPath()) << "an earlier report\n"; }
    int status = RunChild({"segv", "--no-libdw"});
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    std::string log = Log();
    // The empty line between the two is the report's own first character, so the old text must be
    // kept byte for byte.
    EXPECT_THAT(log, StartsWith("an earlier report\n\n-= EXCEPTION LOGGING"));
    EXPECT_THAT(log, Not(HasSubstr("Modules in memory")));
    // This form has other columns than the one with symbols, and its addresses are in upper-case
    // digits.
    EXPECT_TRUE(
        std::regex_search(log, std::regex("\nCall stack:\nAddress   Frame     Logical addr  "
                                          "Module\n[0-9A-F]{16}  [0-9A-F]{16}  "
                                          "[0-9A-F]{4}:[0-9A-F]{16} .*qm_crash_child\n")))
        << log;
}

// One report, ended: its call stack has its header and at least one whole
// frame line after it.
void ExpectOneEndedReport(const std::string& log) {
    const std::string header = "-= EXCEPTION LOGGING OR APPLICATION FAULT PROCEDURE =-";
    std::size_t first = log.find(header);
    // An ASSERT in a helper leaves only the helper; the calling test goes on after it.
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(header, first + 1), std::string::npos) << log;
    // The search starts at the flags, the last line of the registers, so the stack must come after
    // them. The pattern leaves the rest of the header open and takes digits of either case, which
    // lets it fit the stack with symbols and the plain one.
    EXPECT_TRUE(std::regex_search(log.substr(log.find("\nFlags:")),
                                  std::regex("\nCall stack:\nAddress   Frame[^\n]*\n"
                                             "[0-9A-Fa-f]{16}  [0-9A-Fa-f]{16}  [^\n]*\n")))
        << log;
    EXPECT_TRUE(log.ends_with("\n")) << log;
}

TEST_F(CrashHandlerTest, AFaultOnAnAllocatingThreadAlwaysEndsItsReportAndTheProcess) {
    // The fault often comes while the thread holds the allocator's lock,
    // which the symbol lookup then waits for: its time limit ends it.
    constexpr int kRuns = 12;
    std::vector<pid_t> children;
    for (int i = 0; i < kRuns; ++i) {
        // Each child has a log of its own, as twelve running at once would mix their reports in a
        // shared one.
        children.push_back(StartChild({"malloc-kill", "--symbol-limit", "1000"},
                                      dir_.Dir() + "run" + std::to_string(i) + ".log"));
    }
    std::vector<std::optional<int>> statuses;
    // One deadline for all children, not one each: if the first takes 50 of the 60 seconds, the
    // others share the last 10. Once it has passed, the wait is held at 0 instead of going
    // negative.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangMs);
    for (pid_t child : children) {  // every child ends here, hung ones killed
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        statuses.push_back(
            test::WaitChildAtMost(child, static_cast<int>(std::max<long>(0, left.count()))));
    }
    int cutShort = 0;
    for (int i = 0; i < kRuns; ++i) {
        SCOPED_TRACE(i);
        const std::optional<int>& status = statuses[static_cast<std::size_t>(i)];
        // Checked only after every child has been waited for, so a failure here leaves no child
        // running.
        ASSERT_TRUE(status.has_value()) << "the report hung";
        ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
        EXPECT_EQ(WTERMSIG(*status), SIGSEGV);
        std::string log = test::ReadBytes(dir_.Dir() + "run" + std::to_string(i) + ".log");
        // The signal is sent by another thread and not raised by a bad access, yet it gets the
        // same code.
        EXPECT_THAT(log, HasSubstr("Exception code: C0000005 ACCESS_VIOLATION\n"));
        ExpectOneEndedReport(log);
        // Counted and printed but not asserted, because whether the signal lands inside the
        // allocator is a matter of timing.
        cutShort += log.find("the call stack without symbols follows") != std::string::npos;
    }
    std::cout << cutShort << " of " << kRuns << " reports went on without symbols\n";
}

// A handler needs another stack to run on once the thread's own is used up, and on Linux that
// alternate stack is set for each thread separately. The "overflow" case on the main thread
// therefore does not cover this one.
TEST_F(CrashHandlerTest, AStackOverflowOnAWorkerThreadIsReported) {
    int status = RunChild({"thread-overflow"});
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    std::string log = Log();
    EXPECT_THAT(log, HasSubstr("Exception code: C00000FD STACK_OVERFLOW\n"));
    EXPECT_THAT(log, HasSubstr("CrashChildRecurse"));
    ExpectOneEndedReport(log);
}

TEST_F(CrashHandlerTest, ASecondFaultingThreadWaitsForTheFirstReport) {
    // The second thread faults (SIGFPE) while the first one's report is at
    // its registers; the report goes on only once that thread is inside its
    // handler.
    int status = RunChild({"second-fault"});
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    // The first thread's signal must be the one that ends the process; SIGFPE here would mean the
    // second thread got ahead of the report.
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    std::string log = Log();
    EXPECT_THAT(log, HasSubstr("Exception code: C0000005 ACCESS_VIOLATION\n"));
    EXPECT_THAT(log, Not(HasSubstr("INT_DIVIDE_BY_ZERO")));
    // The modules come after the registers, where the second fault was provoked, so the report did
    // go on past it. The child waits at most 20000 pauses of 1 ms, about 20 seconds, well within
    // kHangMs.
    EXPECT_THAT(log, HasSubstr("\nModules in memory:\n"));
    ExpectOneEndedReport(log);
}

TEST_F(CrashHandlerTest, ALoggerDeletedAfterUninstallIsNeverUsed) {
    // The child's deleted logger lies in memory that faults when touched.
    int status = RunChild({"segv", "--logger-gone"});
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    ExpectOneEndedReport(Log());  // through the handler's own logger
    // The deleted logger had this file as its target, so any text in it would have come through
    // that logger.
    EXPECT_EQ(test::ReadBytes(LogPath() + ".gone"), "");
}

}  // namespace
}  // namespace qm::options
