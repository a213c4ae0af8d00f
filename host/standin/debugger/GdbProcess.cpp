/*
 * Runs a child process and exchanges lines with it over two pipes. Start makes the pipes, merges
 * the environment, spawns the child and hands the parent's pipe ends and the process id to the
 * object it returns. WriteLine sends a whole line, while ReadLine gathers output in a buffer that
 * carries over between calls. The destructor blocks until the child has gone.
 */
#include "host/standin/debugger/GdbProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

extern char** environ;

namespace qm::host::standin {

namespace {
// A write to a child that died must fail with EPIPE, not end this process.
void IgnoreBrokenPipes() {
    static std::once_flag once;
    // The signal disposition belongs to the whole process, so it is set once however many children
    // are started.
    std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
}

// The pointers lead into the strings themselves, so `texts` must stay alive and unchanged until
// the spawn has returned.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Owns posix_spawn's file actions.
struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
};
}  // namespace

StatusOr<std::unique_ptr<GdbProcess>> GdbProcess::Start(const std::vector<std::string>& argv,
                                                        const std::vector<std::string>& extraEnv) {
    IgnoreBrokenPipes();
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) {
        return Status::FromErrno(errno);
    }
    // Each pipe end gets its owner at once, so a failure further down closes whatever was opened
    // before it.
    platform::UniqueFd childIn(toChild[0]);
    platform::UniqueFd parentOut(toChild[1]);
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        return Status::FromErrno(errno);
    }
    platform::UniqueFd parentIn(fromChild[0]);
    platform::UniqueFd childOut(fromChild[1]);

    FileActions files;
    // The copies made by dup2 survive the exec, while the originals close because of O_CLOEXEC.
    // The child therefore holds no copy of the parent's write end, which would keep it from ever
    // seeing the end of its input.
    posix_spawn_file_actions_adddup2(&files.actions, childIn.Get(), 0);
    posix_spawn_file_actions_adddup2(&files.actions, childOut.Get(), 1);
    posix_spawn_file_actions_addopen(&files.actions, 2, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> args = argv;
    std::vector<std::string> env;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        bool replaced = false;
        for (const auto& extra : extraEnv) {
            // The name keeps its '=', so an extra "PATH=/x" replaces "PATH=/bin" but leaves
            // "PATHEXT=y" alone.
            auto name = extra.substr(0, extra.find('=') + 1);
            replaced = replaced || text.substr(0, name.size()) == name;
        }
        if (!replaced) {
            env.emplace_back(text);
        }
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    auto argp = Pointers(args);
    auto envp = Pointers(env);

    pid_t pid = 0;
    int rc =
        ::posix_spawnp(&pid, args[0].c_str(), &files.actions, nullptr, argp.data(), envp.data());
    if (rc != 0) {
        return Status::FromErrno(rc, args[0]);
    }
    return std::unique_ptr<GdbProcess>(
        new GdbProcess(pid, std::move(parentOut), std::move(parentIn)));
}

GdbProcess::GdbProcess(pid_t pid, platform::UniqueFd input, platform::UniqueFd output)
    : pid_(pid), input_(std::move(input)), output_(std::move(output)) {}

GdbProcess::~GdbProcess() {
    // The pipes close before the wait: a child reading its input sees the end of it and can leave.
    // Waiting first could block both sides for good.
    input_.Reset();
    output_.Reset();
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

void GdbProcess::Kill() {
    ::kill(pid_, SIGKILL);
}

bool GdbProcess::WriteLine(std::string_view line) {
    std::string data(line);
    data.push_back('\n');
    std::size_t done = 0;
    while (done < data.size()) {
        // A pipe may take just part of the data, so the loop goes on from `done` until the line
        // feed is out too.
        ssize_t n = ::write(input_.Get(), data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool GdbProcess::ReadLine(std::string& line) {
    for (;;) {
        auto end = buffer_.find('\n', scanned_);
        if (end != std::string::npos) {
            line.assign(buffer_, 0, end);
            buffer_.erase(0, end + 1);
            scanned_ = 0;
            return true;
        }
        // What is buffered holds no line feed, so the next search starts at the new bytes and a
        // long line is not scanned again from its start. At end of output an unfinished last line
        // stays in the buffer and the caller gets false.
        scanned_ = buffer_.size();
        char chunk[65536];
        ssize_t n = ::read(output_.Get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace qm::host::standin
