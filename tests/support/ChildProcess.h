#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm::test {

// A forked child that runs `body` and leaves with its result through
// _exit, so no test framework state of the parent runs twice.
pid_t ForkChild(const std::function<int()>& body);

// Runs `argv` (argv[0] is the program's path) with extra environment
// entries "NAME=value", and returns its pid.
pid_t SpawnProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env);

// The wait status of the child (as waitpid gives it).
int WaitChild(pid_t pid);

// The same, but a child still running after `ms` milliseconds (a hang) is
// killed, and the result is empty. The limit only ends a hang; no test
// relies on it for its order of events.
std::optional<int> WaitChildAtMost(pid_t pid, int ms);

// A child the test owns: unless Wait() reaped it, it is killed and reaped
// when the object goes, so a test that leaves early (a failed ASSERT, an
// exception) leaves no child behind.
class ScopedChild {
public:
    ScopedChild() = default;
    explicit ScopedChild(pid_t pid) : pid_(pid) {}
    ~ScopedChild() { Kill(); }
    ScopedChild(ScopedChild&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
    ScopedChild& operator=(ScopedChild&& other) noexcept {
        if (this != &other) {
            Kill();
            pid_ = std::exchange(other.pid_, -1);
        }
        return *this;
    }
    ScopedChild(const ScopedChild&) = delete;
    ScopedChild& operator=(const ScopedChild&) = delete;

    pid_t Pid() const { return pid_; }
    // Waits for the child's end: its wait status (as WaitChild gives it).
    int Wait();
    // Kills the child if it still runs, and reaps it.
    void Kill();

private:
    pid_t pid_ = -1;
};

// Runs a shell command line and gives its wait status and what it wrote to
// standard output (add 2>&1 for standard error too).
struct ShellRun {
    int status = -1;
    std::string out;
};
ShellRun RunShell(const std::string& command);

}  // namespace qm::test
