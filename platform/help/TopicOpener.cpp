/*
 * Sends a request for a help page to a replaceable callback kept under a mutex or, when none is
 * set, to a spawned desktop program whose exit status decides the result.
 */
#include "platform/help/TopicOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <vector>

extern char** environ;

namespace qm::platform {

namespace {
std::mutex openerMutex;
TopicOpener currentOpener;

bool OpenWithDesktop(const std::string& page) {
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(page.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

TopicOpener SetTopicOpener(TopicOpener opener) {
    std::lock_guard guard(openerMutex);
    // After the swap the parameter holds the previous opener.
    std::swap(currentOpener, opener);
    return opener;
}

bool OpenTopic(const std::string& page, const std::string& window) {
    TopicOpener opener;
    {
        std::lock_guard guard(openerMutex);
        // The copy lets the opener run unlocked, so it may itself call SetTopicOpener without
        // deadlocking.
        opener = currentOpener;
    }
    return opener ? opener(page, window) : OpenWithDesktop(page);
}

}  // namespace qm::platform
