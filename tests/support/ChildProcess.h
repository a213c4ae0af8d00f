#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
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

// Runs a shell command line and gives its wait status and what it wrote to
// standard output (add 2>&1 for standard error too).
struct ShellRun {
    int status = -1;
    std::string out;
};
ShellRun RunShell(const std::string& command);

}  // namespace qm::test
