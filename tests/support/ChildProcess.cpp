/*
 * Starts child processes with fork, collects their wait statuses, and runs shell commands through
 * popen. A pid from ForkChild or SpawnProgram stays a zombie after its end until WaitChild,
 * WaitChildAtMost or an owning ScopedChild collects it. ScopedChild sets its pid to -1 as it
 * collects, so a later Wait or Kill touches no process.
 */
#include "support/ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

extern char** environ;

namespace qm::test {

pid_t ForkChild(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int code = 100;
        try {
            code = body();
        } catch (...) {
            // An exception must not unwind into the child's copy of the caller's frames, so it
            // ends here as exit code 101.
            code = 101;
        }
        ::_exit(code);
    }
    return pid;
}

pid_t SpawnProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    // The extra entries replace inherited ones of the same name.
    std::vector<std::string> environment = env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view inherited(*entry);
        bool replaced = false;
        for (const std::string& extra : env) {
            std::size_t eq = extra.find('=');
            // The compared part includes the "=": an extra "PATH=x" (eq is 4, five characters)
            // replaces "PATH=/bin" but not "PATHS=y".
            if (inherited.substr(0, eq + 1) == std::string_view(extra).substr(0, eq + 1)) {
                replaced = true;
            }
        }
        if (!replaced) {
            environment.emplace_back(*entry);
        }
    }
    // Both pointer arrays are built before the fork, as a child of a threaded process should not
    // allocate. They point into argv and environment, which must stay unchanged until execve.
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

int WaitChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::optional<int> WaitChildAtMost(pid_t pid, int ms) {
    // A pidfd turns readable when the child ends, which lets poll wait with a time limit without
    // reaping it.
    int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd ready{fd, POLLIN, 0};
        int rc;
        while ((rc = ::poll(&ready, 1, ms)) < 0 && errno == EINTR) {
        }
        ::close(fd);
        if (rc == 0) {
            ::kill(pid, SIGKILL);
            WaitChild(pid);
            return std::nullopt;
        }
    }
    return WaitChild(pid);
}

int ScopedChild::Wait() {
    // Never waitpid(-1): that would reap any child of the test.
    return pid_ > 0 ? WaitChild(std::exchange(pid_, -1)) : -1;
}

void ScopedChild::Kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        WaitChild(std::exchange(pid_, -1));
    }
}

ShellRun RunShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        run.out.append(buffer, got);
    }
    // Output was read to its end first, so the command never blocks on a full pipe while pclose
    // waits.
    run.status = ::pclose(pipe);
    return run;
}

}  // namespace qm::test
