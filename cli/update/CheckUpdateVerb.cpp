/*
 * Asks the update server once for the newest version and turns the result into console text and an
 * exit code. The command line is parsed first, then the stored settings are read, then a password
 * if the stored connection wants a login, and last the request runs under a time limit; a failure
 * at one step ends the run before the next. Answers go to `out`, errors and the password prompt to
 * `err`. The public function passes the exit code and both streams through CheckedOutput.
 */
#include "cli/update/CheckUpdateVerb.h"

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

// Fails when the settings cannot be read; defaults that cannot be written
// are only warned about on `err`.
StatusOr<StoredCheck> ReadStoredCheck(const std::string& registry, std::ostream& err) {
    // Made before the first registry call and alive until the return, so the check, the load and
    // both reads below run inside it.
    RegistryScope scope(registry);
    if (platform::RegistryCheck() != platform::ERROR_SUCCESS) {
        return Status::Error(platform::RegistryLastError());
    }
    options::SettingsStore store(platform::HKEY_CURRENT_USER, options::kSettingsKeyPath);
    if (Status loaded = store.Load(); !loaded) {
        err << kName << "warning: " << loaded.Message() << "\n";
    }
    return StoredCheck{options::ReadProductAddresses(store), options::ReadUpdateConnection(store)};
}

std::optional<std::chrono::milliseconds> ParseLimit(const std::string& text) {
    // Nine digits at most, so std::stoll cannot overflow and throw: "999999999" passes, while
    // "1000000000", "-5", "+5" and "1.5" are refused.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    long long ms = std::stoll(text);
    // Zero passes the digit test above, also as "000", and is refused here.
    return ms > 0 ? std::optional(std::chrono::milliseconds(ms)) : std::nullopt;
}

// A message box's text on the console: its CR LF line breaks as LF.
std::string ConsoleText(std::string text) {
    // Each pass drops one CR and searches again from the front, so "a\r\nb" becomes "a\nb" and
    // "\r\r\n" shrinks to "\n". A CR with no LF behind it stays.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) {
        text.erase(at, 1);
    }
    return text;
}

// What the words after "check-update" ask for, but --beta.
struct CheckRequest {
    std::string registry;
    // Holds a value in each request ParseRequest returns: the default stays when --time-limit is
    // not given, and a text that ParseLimit refuses becomes an error. The caller dereferences it
    // on that ground.
    std::optional<std::chrono::milliseconds> limit = options::kUpdateTimeLimit;
};

StatusOr<CheckRequest> ParseRequest(CommandLine& line) {
    CheckRequest request;
    StatusOr<std::optional<std::string>> registry = line.Value("--registry");
    if (!registry) {
        return registry.status();
    }
    request.registry = registry->value_or("");
    StatusOr<std::optional<std::string>> limitText = line.Value("--time-limit");
    if (!limitText) {
        return limitText.status();
    }
    StatusOr<std::vector<std::string>> rest = line.Positional();
    if (!rest) {
        return rest.status();
    }
    // The verb takes no positional words. This comes before the limit is parsed, so with both
    // mistakes on the line the stray word is the one reported.
    if (!rest->empty()) {
        return Status::Error("unexpected argument " + rest->front());
    }
    // One star gives the optional inside the StatusOr, unset when the option was not given; two
    // give its text.
    if (*limitText) {
        request.limit = ParseLimit(**limitText);
        if (!request.limit) {
            return Status::Error("--time-limit needs a positive number of milliseconds");
        }
    }
    return request;
}

int RunCheckUpdateVerbWithoutOutputCheck(const std::vector<std::string>& args, std::istream& in,
                                         std::ostream& out, std::ostream& err, bool terminal) {
    CommandLine line(args);
    // Help wins over the rest of the line: it is answered before ParseRequest can refuse a word
    // and before settings or the server are touched.
    if (line.Flag("--help") || line.Flag("-h")) {
        out << kUsage;
        return 0;
    }
    const bool beta = line.Flag("--beta");
    StatusOr<CheckRequest> parsed = ParseRequest(line);
    if (!parsed) {
        err << kName << parsed.status().Message() << "\n" << kUsage;
        return 2;
    }
    const std::string& registry = parsed->registry;
    const std::optional<std::chrono::milliseconds> limit = parsed->limit;

    StatusOr<StoredCheck> stored = ReadStoredCheck(registry, err);
    if (!stored) {
        err << kName << stored.status().Message() << "\n";
        return 1;
    }
    // Stays as default-constructed when the stored connection wants no login; `in` is not read
    // then.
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
    // Copied now because the request is moved into Run, and the messages below still name the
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
        // Both outcomes differ only in the text looked up for them. That text is a question, and
        // the " No" after it is the fixed answer, so nothing waits for input here.
        case options::UpdateOutcome::kNewBeta:
            out << ConsoleText(options::UpdateOutcomeText(result.outcome)) << " No\n"
                << "The download page: " << stored->addresses.downloadPage << "\n";
            return 0;
        case options::UpdateOutcome::kAbandoned:
            // Both branches return 3; only the wording tells an answer that was cut off from one
            // that never began.
            if (result.answerBegun) {
                err << kName << "cannot ask " << url << ": its answer did not end within "
                    << limit->count() << " ms\n";
                return 3;
            }
            err << kName << options::kNoConnectionText << " (no answer from " << url << " within "
                << limit->count() << " ms)\n";
            return 3;
        // Leaves the switch for the report at the end of the function, which gives exit code 1 and
        // adds the detail in parentheses when there is one.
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

int RunCheckUpdateVerb(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                       std::ostream& err, bool terminal) {
    // The verb has run and printed by the time CheckedOutput is entered, since its exit code is an
    // argument of that call.
    return CheckedOutput(RunCheckUpdateVerbWithoutOutputCheck(args, in, out, err, terminal), out,
                         err, "check-update");
}

}  // namespace qm::cli
