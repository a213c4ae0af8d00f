// Runs of the stand-in IDE (view, tabify) ended by a signal or killed:
// nothing of the run's own is left in the temp folders or the workspace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

namespace fs = std::filesystem;

// Where a run's folder may be: memory-backed when the system has it.
std::vector<fs::path> RunFolderBases() {
    std::vector<fs::path> bases;
    if (::access("/dev/shm", W_OK | X_OK) == 0) {
        bases.emplace_back("/dev/shm");
    }
    bases.push_back(fs::temp_directory_path());
    return bases;
}

// The run folders of process `pid`.
std::vector<fs::path> RunFoldersOf(pid_t pid) {
    const std::string prefix = "quillmark-run-" + std::to_string(pid) + "-";
    std::vector<fs::path> found;
    for (const fs::path& base : RunFolderBases()) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(base, ec)) {
            if (entry.path().filename().string().starts_with(prefix)) {
                found.push_back(entry.path());
            }
        }
    }
    return found;
}

std::vector<fs::path> Leftovers(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().find(".qmsave") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A workspace whose project lists many sources with long names, each with a
// keyword comment and leading spaces: view lists a finding for each and
// tabify names each file it converts, far more than a pipe holds.
class InterruptedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Ws());
        std::ofstream project(Ws() / "P.dsp");
        for (int i = 0; i < 400; ++i) {
            const std::string name =
                "source_" + std::to_string(i) + "_with_a_long_name_that_fills_the_pipe_sooner.cpp";
            std::ofstream(Ws() / name) << "    // NOTE: look at file " << i << "\n";
            project << "SOURCE=.\\" << name << "\n";
        }
    }
    fs::path Ws() const { return dir_.Path() / "ws"; }

    // Starts `verb` on the workspace with its standard output into a pipe of
    // one page that the test reads only once: after that first line the run
    // is under way (its folder made, files being written) and it soon waits
    // for ever to write the rest.
    pid_t StartHeld(const std::string& verb) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return -1;
        }
        reader_ = out[0];
        const int pageSize = static_cast<int>(::sysconf(_SC_PAGESIZE));
        EXPECT_EQ(::fcntl(out[1], F_SETPIPE_SZ, pageSize), pageSize);
        const std::string workspace = (Ws() / "P.dsp").string();
        const std::string errFile = (dir_.Path() / "err.txt").string();
        const pid_t child = test::ForkChild([&] {
            ::dup2(out[1], STDOUT_FILENO);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, STDERR_FILENO);
            ::execl(QM_CLI_BINARY, QM_CLI_BINARY, verb.c_str(), workspace.c_str(),
                    static_cast<char*>(nullptr));
            return 127;
        });
        ::close(out[1]);
        std::string seen;
        while (seen.find('\n') == std::string::npos) {
            char buffer[64];
            const ssize_t got = ::read(reader_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                ADD_FAILURE() << verb << " ended before its first line";
                break;
            }
            seen.append(buffer, static_cast<std::size_t>(got));
        }
        return child;
    }
    void TearDown() override {
        if (reader_ >= 0) {
            ::close(reader_);
        }
    }

    test::TempDir dir_;
    int reader_ = -1;
};

TEST_F(InterruptedRunTest, AnEndingSignalRemovesTheRunsFolderAndTemporaryFiles) {
    for (const char* verb : {"view", "tabify"}) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(verb) + " " + strsignal(signal));
            const pid_t child = StartHeld(verb);
            ASSERT_GT(child, 0);
            EXPECT_EQ(RunFoldersOf(child).size(), 1u) << "the run has no folder of its own";
            ASSERT_EQ(::kill(child, signal), 0);
            const int status = test::WaitChild(child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_TRUE(RunFoldersOf(child).empty());
            EXPECT_TRUE(Leftovers(Ws()).empty());
            ::close(reader_);
            reader_ = -1;
        }
    }
}

TEST_F(InterruptedRunTest, TheNextRunRemovesTheFoldersOfDeadRunsOnly) {
    const pid_t gone = test::ForkChild([] { return 0; });
    ASSERT_GT(gone, 0);
    test::WaitChild(gone);  // a pid no process has now
    const fs::path base = RunFolderBases().front();
    const fs::path dead = base / ("quillmark-run-" + std::to_string(gone) + "-Ab12Cd");
    const fs::path live = base / ("quillmark-run-" + std::to_string(::getpid()) + "-Ab12Cd");
    const fs::path notOurs = base / ("quillmark-run-" + std::to_string(gone) + "-Ab12Cd-mine");
    for (const fs::path& folder : {dead, live, notOurs}) {
        fs::create_directories(folder / "inner");
        std::ofstream(folder / "registry.reg") << "x";
    }
    const test::ShellRun run = test::RunShell(std::string(QM_CLI_BINARY) + " view '" +
                                              (Ws() / "P.dsp").string() + "' > /dev/null 2>&1");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    EXPECT_FALSE(fs::exists(dead)) << "the folder of a dead run stayed";
    EXPECT_TRUE(fs::exists(live / "registry.reg")) << "the folder of a live run was removed";
    EXPECT_TRUE(fs::exists(notOurs / "registry.reg")) << "a name not of our pattern was removed";
    fs::remove_all(live);
    fs::remove_all(notOurs);
}

}  // namespace
}  // namespace qm::cli
