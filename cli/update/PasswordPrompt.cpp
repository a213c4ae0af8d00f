#include "cli/update/PasswordPrompt.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace qm::cli {

namespace {

// What a signal handler needs to give the terminal its echo back: plain
// data, set before the handlers are installed.
termios gSavedModes{};
volatile std::sig_atomic_t gEchoOff = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
struct sigaction gPrevious[sizeof kEndingSignals / sizeof kEndingSignals[0]];

void RestoreModes() {
    if (gEchoOff != 0) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes);
        gEchoOff = 0;
    }
}

// Gives the echo back, then lets the signal do what it did before.
void RestoreAndPassOn(int signal) {
    RestoreModes();
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        if (kEndingSignals[i] == signal) {
            ::sigaction(signal, &gPrevious[i], nullptr);
        }
    }
    ::raise(signal);
}

// Echo off on the terminal while it lives.
class NoEcho {
public:
    NoEcho() {
        if (::tcgetattr(STDIN_FILENO, &gSavedModes) != 0) {
            return;
        }
        struct sigaction action {};
        action.sa_handler = RestoreAndPassOn;
        ::sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            ::sigaction(kEndingSignals[i], &action, &gPrevious[i]);
        }
        termios quiet = gSavedModes;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        gEchoOff = 1;
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) {
            gEchoOff = 0;
        }
    }
    ~NoEcho() {
        RestoreModes();
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            ::sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
        }
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;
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
