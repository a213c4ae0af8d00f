#include "platform/shell/Shell.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/com/ComModule.h"

namespace qm::platform {

namespace {

std::mutex handlerMutex;
std::string handlerOverride;  // guarded by handlerMutex

bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
    return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// Only addresses a browser or a mail program opens; anything else (a file,
// a word starting with '-' the handler would read as an option, control
// characters) is refused before a process starts.
bool OpenableUrl(const std::string& url) {
    if (!StartsWithIgnoringCase(url, "http://") && !StartsWithIgnoringCase(url, "https://") &&
        !StartsWithIgnoringCase(url, "mailto:")) {
        return false;
    }
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

void Report(const ShellOpenDone& done, const ShellOpenReport& report) {
    if (done) {
        done(report);
    }
}

// The handler's own session, default signal handling, no terminal input:
// it outlives us like a program the desktop started.
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attr_);
        posix_spawn_file_actions_init(&actions_);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr_, &none);
        posix_spawnattr_setsigdefault(&attr_, &all);
        posix_spawnattr_setflags(&attr_,
                                 static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                    POSIX_SPAWN_SETSID));
        posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    }
    ~SpawnAttributes() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attr_);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* Attr() const { return &attr_; }
    const posix_spawn_file_actions_t* Actions() const { return &actions_; }

private:
    posix_spawnattr_t attr_;
    posix_spawn_file_actions_t actions_;
};

ShellOpenReport AwaitHandler(pid_t pid, std::string url) {
    ShellOpenReport report{std::move(url), false, {}};
    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // A child someone else reaped (SIGCHLD ignored) started, which is all
    // ShellExecute would have said.
    if (waited < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        report.opened = true;
    } else if (WIFEXITED(status)) {
        report.reason = "the handler ended with exit code " + std::to_string(WEXITSTATUS(status));
    } else {
        report.reason = "the handler ended by signal " + std::to_string(WTERMSIG(status));
    }
    return report;
}

}  // namespace

std::string ShellOpenReport::Message() const {
    return "no handler opened " + url + ": " + reason;
}

std::string ShellHandler() {
    {
        std::lock_guard lock(handlerMutex);
        if (!handlerOverride.empty()) {
            return handlerOverride;
        }
    }
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the environment does not change while threads run
    const char* fromEnvironment = std::getenv("QUILLMARK_URL_HANDLER");
    return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : "xdg-open";
}

void SetShellHandler(std::string program) {
    std::lock_guard lock(handlerMutex);
    handlerOverride = std::move(program);
}

bool ShellOpenUrl(const std::string& url, ShellOpenDone done) {
    if (!OpenableUrl(url)) {
        Report(done, {url, false, "not an http, https or mailto address"});
        return false;
    }
    std::string program = ShellHandler();
    std::string argument = url;
    std::vector<char*> argv = {program.data(), argument.data(), nullptr};
    SpawnAttributes spawn;
    pid_t pid = 0;
    int error =
        posix_spawnp(&pid, program.c_str(), spawn.Actions(), spawn.Attr(), argv.data(), environ);
    if (error != 0) {
        Report(done, {url, false,
                      program + ": " + std::error_code(error, std::generic_category()).message()});
        return false;
    }
    // Handlers may stay until the browser or mail program closes; waiting
    // here would hold the caller's window. The waiting thread runs this
    // module's code (and `done`) for as long: it counts as a lock on the
    // module, so a host that asks DllCanUnloadNow keeps the module loaded.
    ComModule::Lock();
    std::thread([pid, url, done = std::move(done)] {
        Report(done, AwaitHandler(pid, url));
        ComModule::Unlock();
    }).detach();
    return true;
}

bool ShellOpenWebPage(const std::string& url, ShellOpenDone done) {
    if (!StartsWithIgnoringCase(url, "http://") && !StartsWithIgnoringCase(url, "https://")) {
        Report(done, {url, false, "not an http or https address"});
        return false;
    }
    return ShellOpenUrl(url, std::move(done));
}

bool ShellOpenMail(const std::string& url, ShellOpenDone done) {
    if (!StartsWithIgnoringCase(url, "mailto:")) {
        Report(done, {url, false, "not a mailto address"});
        return false;
    }
    return ShellOpenUrl(url, std::move(done));
}

}  // namespace qm::platform
