/*
 * Reads a single line as a password, with a prompt and echo turned off on a terminal, and wraps it
 * in a Password. NoEcho restores the terminal settings when its block ends.
 */
#include "cli/update/PasswordPrompt.h"

#include <termios.h>
#include <unistd.h>

#include <string>

namespace qm::cli {

namespace {

// Echo off on the terminal while it lives.
class NoEcho {
public:
    NoEcho() {
        // If either call fails, changed_ stays false and the destructor leaves the terminal alone.
        if (::tcgetattr(STDIN_FILENO, &saved_) == 0) {
            termios quiet = saved_;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            changed_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~NoEcho() {
        if (changed_) {
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
        }
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    termios saved_{};
    bool changed_ = false;
};

}  // namespace

options::Password ReadPassword(std::istream& in, std::ostream& err, bool terminal) {
    std::string line;
    line.reserve(256);  // no reallocation leaving pieces of it behind
    if (terminal) {
        err << "Password: " << std::flush;
        NoEcho quiet;
        std::getline(in, line);
        // The user's Enter is not echoed, so the line break is written here.
        err << "\n";
    } else {
        std::getline(in, line);
    }
    // std::getline drops only the LF, so a CR LF line still ends in CR.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return options::Password(std::move(line));
}

}  // namespace qm::cli
