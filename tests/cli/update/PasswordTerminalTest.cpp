/*
 * Runs the real program on a pseudo-terminal and checks that ending it by a signal at its password
 * prompt brings the terminal's echo back. SetUp writes the two settings it needs into a registry
 * file, StartAndWaitFor forks the program and reads until the prompt shows, and Echoing then asks
 * the terminal for its modes. The child, the master end and the text seen belong to one run, so
 * the test resets them for each signal.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "cli/settings/SettingsCommand.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

// The program at its password prompt on a pseudo-terminal of the test's.
class PasswordAtATerminal : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [key, value] : {std::pair{"update_optdlg\\server", "http://127.0.0.1:9/"},
                                         std::pair{"update_optdlg\\authen", "1"}}) {
            std::ostringstream out;
            std::ostringstream err;
            ASSERT_EQ(RunSettingsCommand({"--registry", File(), "set", key, value}, out, err), 0)
                << err.str();
        }
    }
    void TearDown() override {
        // The test puts -1 here once it has reaped the child, so a kill cannot reach a process
        // that took over the number. After a failed assertion the child is still ended here.
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    std::string File() const { return dir_.Dir() + "registry.reg"; }

    // Starts check-update with the terminal as its standard streams and reads
    // what it writes until `text` has come; false when it ended first.
    bool StartAndWaitFor(const std::string& text) {
        child_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (child_ == 0) {
            ::execl(QM_CLI_BINARY, QM_CLI_BINARY, "check-update", "--registry", File().c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (child_ < 0) {
            return false;
        }
        // The prompt may come split over several reads, so the search is over all the text so far.
        while (seen_.find(text) == std::string::npos) {
            char buffer[512];
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // On Linux a read of the master fails once nobody holds the other end, so an ended
            // program, or a failed exec, arrives here as an error.
            if (got <= 0) {
                return false;
            }
            seen_.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }
    bool Echoing() const {
        termios modes{};
        return ::tcgetattr(master_, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
    }

    test::TempDir dir_;
    pid_t child_ = -1;
    int master_ = -1;
    std::string seen_;
};

TEST_F(PasswordAtATerminal, TheEchoComesBackWhenTheProcessIsEndedAtThePrompt) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        seen_.clear();
        ASSERT_TRUE(StartAndWaitFor("Password: ")) << seen_;
        ASSERT_FALSE(Echoing()) << "the typing is echoed at the prompt";
        ASSERT_EQ(::kill(child_, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child_, &status, 0), child_);
        child_ = -1;
        // The process has to die of the signal itself: catching it and exiting with a code would
        // not pass.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(Echoing()) << "the terminal was left without its echo";
        ::close(master_);
        master_ = -1;
    }
}

}  // namespace
}  // namespace qm::cli
