#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "options/crash/CrashHandler.h"
#include "support/ChildProcess.h"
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

    int RunChild(std::vector<std::string> args) {
        args.insert(args.begin(), QM_CRASH_CHILD);
        // The sanitizers' own fault handlers would end the child before the
        // default action could: leave the signals to us.
        const std::string quiet =
            "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:"
            "detect_leaks=0:report_signal_unsafe=0:halt_on_error=1:fast_unwind_on_malloc=0";
        pid_t pid = test::SpawnProgram(args, {"QUILLMARK_LOG=" + LogPath(), "ASAN_OPTIONS=" + quiet,
                                              "TSAN_OPTIONS=" + quiet, "UBSAN_OPTIONS=" + quiet});
        return test::WaitChild(pid);
    }

    std::string Log() const {
        std::ifstream in(LogPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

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
    EXPECT_TRUE(std::regex_search(
        log, std::regex("Fault address:  [0-9A-F]{16} 0[1-9]:[0-9A-F]{16} .*qm_crash_child\n")))
        << log;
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
    EXPECT_THAT(log, HasSubstr("main+"));
}

TEST_F(CrashHandlerTest, EachFaultGetsItsCodeAndTheProcessEndsAsItWould) {
    struct Case {
        const char* kind;
        const char* line;
        int signal;
    };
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
    int status = RunChild({"segv", "--logger", "--previous", marker});
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    std::ifstream in(marker);
    std::string line;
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
    EXPECT_THAT(log, StartsWith("an earlier report\n\n-= EXCEPTION LOGGING"));
    EXPECT_THAT(log, Not(HasSubstr("Modules in memory")));
    EXPECT_TRUE(
        std::regex_search(log, std::regex("\nCall stack:\nAddress   Frame     Logical addr  "
                                          "Module\n[0-9A-F]{16}  [0-9A-F]{16}  "
                                          "[0-9A-F]{4}:[0-9A-F]{16} .*qm_crash_child\n")))
        << log;
}

}  // namespace
}  // namespace qm::options
