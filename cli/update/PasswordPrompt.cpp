#include "cli/update/PasswordPrompt.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/signal/SignalCleanup.h"

namespace qm::cli {

namespace {

// What a signal handler needs to give the terminal its echo back: plain
// data, set before the handlers are installed.
termios gSavedModes{};
volatile std::sig_atomic_t gEchoOff = 0;
struct sigaction gPreviousStop {};

void RestoreModes() {
    if (gEchoOff != 0) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes);
        gEchoOff = 0;
    }
}

// A stop (Ctrl-Z) gives the echo back, then stops as it did before.
void RestoreAndStop(int signal) {
    RestoreModes();
    ::sigaction(signal, &gPreviousStop, nullptr);
    ::raise(signal);
}

// Echo off on the terminal while it lives. The signals that end the
// process give it back through the process's one cleanup handler, which
// also removes the run's temporary files; a stop is the prompt's own.
class NoEcho {
public:
    NoEcho() {
        if (::tcgetattr(STDIN_FILENO, &gSavedModes) != 0) {
            return;
        }
        restoreOnSignal_ = platform::SignalCleanup::Call(RestoreModes);
        struct sigaction action {};
        action.sa_handler = RestoreAndStop;
        ::sigemptyset(&action.sa_mask);
        ::sigaction(SIGTSTP, &action, &gPreviousStop);
        termios quiet = gSavedModes;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        gEchoOff = 1;
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) {
            gEchoOff = 0;
        }
        stopInstalled_ = true;
    }
    ~NoEcho() {
        RestoreModes();
        if (stopInstalled_) {
            ::sigaction(SIGTSTP, &gPreviousStop, nullptr);
        }
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    platform::SignalCleanup restoreOnSignal_;
    bool stopInstalled_ = false;
};

// One line of at most kMaxPasswordBytes; false when it goes on further.
bool ReadBoundedLine(std::istream& in, std::string& line) {
    for (int c = in.get(); c != std::char_traits<char>::eof() && c != '\n'; c = in.get()) {
        if (line.size() == kMaxPasswordBytes) {
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
    return true;
}

}  // namespace

StatusOr<options::Password> ReadPassword(std::istream& in, std::ostream& err, bool terminal) {
    std::string line;
    line.reserve(kMaxPasswordBytes + 1);  // no reallocation leaving pieces of it behind
    bool complete = false;
    if (terminal) {
        NoEcho quiet;  // before the prompt, so nothing typed after it is echoed
        err << "Password: " << std::flush;
        complete = ReadBoundedLine(in, line);
        err << "\n";
    } else {
        complete = ReadBoundedLine(in, line);
    }
    if (!complete) {
        options::WipeText(line);
        return Status::Error("the password is longer than " + std::to_string(kMaxPasswordBytes) +
                             " bytes");
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return options::Password(std::move(line));
}

}  // namespace qm::cli
