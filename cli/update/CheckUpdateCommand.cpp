/*
 * Asks the update server for the newest version from the command line and turns the answer into
 * text and an exit code. The options are checked first, then the stored addresses and connection
 * are read, and a password is asked for only when those settings call for a login. The request
 * built from all this is handed to UpdateCheck::Run with the time limit, and its outcome decides
 * what is printed.
 */
#include "cli/update/CheckUpdateCommand.h"

#include <optional>

#include "cli/CommandLine.h"
#include "cli/OutputCheck.h"
#include "cli/settings/RegistryScope.h"
#include "cli/update/PasswordPrompt.h"
#include "options/settings/SettingsStore.h"
#include "options/update/ProductAddresses.h"
#include "options/update/UpdateCheck.h"
#include "options/update/UpdateMessages.h"

namespace qm::cli {
namespace {

constexpr char kName[] = "quillmark check-update: ";

// The default limit is written out here, while the code takes options::kUpdateTimeLimit; the two
// have to be kept equal by hand.
constexpr char kUsage[] =
    "usage: quillmark check-update [--beta] [--registry FILE] [--time-limit MS]\n"
    "\n"
    "Asks the update server whether a newer release of the add-in exists (with\n"
    "--beta: a newer beta) and prints the answer; a question to open the download\n"
    "page is answered No. The server is update_optdlg\\server (a base URL; the\n"
    "files are /addon/version.txt and /addon/beta.txt); update_optdlg\\useproxy,\n"
    "proxy and port choose a proxy, update_optdlg\\authen and user a login, whose\n"
    "password is then read from standard input.\n"
    "\n"
    "  --beta           ask for the latest beta\n"
    "  --registry FILE  the settings file for this run\n"
    "  --time-limit MS  give up after MS milliseconds (default 100000)\n"
    "\n"
    "Exit codes: 0 answered, 1 no connection, an HTTP error status (such as\n"
    "404) or unreadable settings, 2 bad command line, 3 the time limit passed.\n";

struct StoredCheck {
    options::ProductAddresses addresses;
    options::UpdateConnection connection;
};

// Reads what the check needs from the settings while the registry scope is open; the scope ends on
// return. A registry that cannot be read gives no result and so exit code 1, but a failed load of
// the store is only a warning and the check goes on.
std::optional<StoredCheck> ReadStoredCheck(const std::string& registry, std::ostream& err) {
    RegistryScope scope(registry);
    if (platform::RegistryCheck() != platform::ERROR_SUCCESS) {
        err << kName << platform::RegistryLastError() << "\n";
        return std::nullopt;
    }
    options::SettingsStore store(platform::HKEY_CURRENT_USER, options::kSettingsKeyPath);
    if (Status loaded = store.Load(); !loaded) {
        err << kName << "warning: " << loaded.Message() << "\n";
    }
    return StoredCheck{options::ReadProductAddresses(store), options::ReadUpdateConnection(store)};
}

// Takes plain digits only, so "-5", "+5" and "1.5" are refused, and so is any form of zero. Nine
// digits at most keep std::stoll within range: the longest limit is 999999999 ms, about eleven and
// a half days.
std::optional<std::chrono::milliseconds> ParseLimit(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    long long ms = std::stoll(text);
    return ms > 0 ? std::optional(std::chrono::milliseconds(ms)) : std::nullopt;
}

// A message box's text on the console: its CR LF line breaks as LF.
std::string ConsoleText(std::string text) {
    // Erasing one character at the match drops the CR and keeps the LF: "a\r\nb" becomes "a\nb". A
    // CR without an LF after it stays.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) {
        text.erase(at, 1);
    }
    return text;
}

int RunCheckUpdateCommandUnchecked(const std::vector<std::string>& args, std::istream& in,
                                   std::ostream& out, std::ostream& err, bool terminal) {
    CommandLine line(args);
    if (line.Flag("--help") || line.Flag("-h")) {
        out << kUsage;
        return 0;
    }
    bool beta = line.Flag("--beta");
    // Shared by the three calls below and looked at afterwards, so a bad option is reported before
    // any settings are read or a password is asked for.
    std::string error;
    std::string registry = line.Value("--registry", error).value_or("");
    std::optional<std::string> limitText = line.Value("--time-limit", error);
    std::vector<std::string> rest = line.Positional(error);
    // An earlier error is kept, as it may be the reason for the leftover word.
    if (error.empty() && !rest.empty()) {
        error = "unexpected argument " + rest.front();
    }
    // Holds a value whenever the check runs: a limit that does not parse sets the error and
    // returns below, which makes the later *limit valid.
    std::optional<std::chrono::milliseconds> limit = options::kUpdateTimeLimit;
    if (error.empty() && limitText) {
        limit = ParseLimit(*limitText);
        if (!limit) {
            error = "--time-limit needs a positive number of milliseconds";
        }
    }
    if (!error.empty()) {
        err << kName << error << "\n" << kUsage;
        return 2;
    }

    std::optional<StoredCheck> stored = ReadStoredCheck(registry, err);
    if (!stored) {
        return 1;
    }
    // Stays as constructed when no login is set, and standard input is then not read.
    options::Password password;
    if (stored->connection.authenticate) {
        StatusOr<options::Password> typed = ReadPassword(in, err, terminal);
        if (!typed.ok()) {
            err << kName << typed.status().Message() << "\n";
            return 1;
        }
        password = std::move(typed).value();
    }
    const char* path = beta ? options::kBetaFilePath : options::kReleaseFilePath;
    options::UpdateCheckRequest request = options::MakeUpdateCheckRequest(
        stored->addresses.server, path, stored->connection, std::move(password));
    // Taken before the request is moved into Run, because the messages below still name the
    // address.
    const std::string url = request.url;
    options::UpdateCheckResult result = options::UpdateCheck::Run(std::move(request), *limit);

    switch (result.outcome) {
        case options::UpdateOutcome::kServerError:
            // An error page holds no version: "latest version" would be a guess.
            err << kName << "cannot ask " << url << ": the server answered HTTP " << result.status
                << "\n";
            return 1;
        case options::UpdateOutcome::kLatestVersion:
            out << options::kLatestVersionText << "\n";
            return 0;
        case options::UpdateOutcome::kNewRelease:
        // The outcome's text is a question, so the answer No is printed after it, and the page's
        // address follows for the user to open.
        case options::UpdateOutcome::kNewBeta:
            out << ConsoleText(options::UpdateOutcomeText(result.outcome)) << " No\n"
                << "The download page: " << stored->addresses.downloadPage << "\n";
            return 0;
        case options::UpdateOutcome::kAbandoned:
            err << kName << options::kNoConnectionText << " (no answer from " << url << " within "
                << limit->count() << " ms)\n";
            return 3;
        // Leaves the switch for the message below, which needs the error and perhaps a detail; it
        // ends with code 1 like a server error, while a passed time limit has its own code 3.
        case options::UpdateOutcome::kConnectionFailed:
            break;
    }
    err << kName << "cannot ask " << url << ": " << platform::HttpErrorText(result.error);
    if (!result.detail.empty()) {
        err << " (" << result.detail << ")";
    }
    err << "\n";
    return 1;
}

}  // namespace

// The command's exit code and both streams go through CheckedOutput once everything has been
// written.
int RunCheckUpdateCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                          std::ostream& err, bool terminal) {
    return CheckedOutput(RunCheckUpdateCommandUnchecked(args, in, out, err, terminal), out, err,
                         "check-update");
}

}  // namespace qm::cli
