/*
 * Lists, reads, changes and deletes single settings in the add-in's store from the command line.
 * The words are sorted into a Command, then the verb, the key and a new value are checked before
 * the registry file is switched and the store loaded. Only then does the verb act on the store.
 * One Status is carried through the registry check, the load and the action, so a failure skips
 * what follows and ends in exit code 1; usage errors give 2.
 */
#include "cli/settings/SettingsCommand.h"

#include <optional>

#include "cli/OutputCheck.h"
#include "cli/settings/RegistryScope.h"
#include "options/settings/SettingsStore.h"
#include "platform/text/Ascii.h"
#include "platform/text/Quote.h"

namespace qm::cli {
namespace {

constexpr char kUsage[] =
    "usage: quillmark settings [--registry FILE] list\n"
    "       quillmark settings [--registry FILE] get KEY\n"
    "       quillmark settings [--registry FILE] set [--force] KEY VALUE\n"
    "       quillmark settings [--registry FILE] delete KEY\n"
    "\n"
    "KEY is a full settings key, group\\name, as the add-in keeps it below\n"
    "HKEY_CURRENT_USER\\SOFTWARE\\Penwright\\Quilldesk Add-in (for example search\\search2).\n"
    "set checks a known key's value against its type (a flag takes 0 or 1, a\n"
    "number a whole number) and refuses a key the add-in does not read (a\n"
    "misspelling); --force stores it anyway.\n"
    "The registry file is FILE, else $QUILLMARK_REGISTRY, else\n"
    "$XDG_CONFIG_HOME/quillmark/registry.reg (~/.config/quillmark/registry.reg).\n";

constexpr char kName[] = "quillmark settings: ";

// The options may stand between the words; `words` keeps the rest in order: the verb, then KEY,
// then VALUE.
struct Command {
    std::string registry;
    std::vector<std::string> words;
    bool help = false;
    bool force = false;
};

// Sorts the arguments in one pass and gives nothing after printing the reason for a refusal. Once
// the verb and KEY are read, a word with a leading '-' counts as VALUE: in "set KEY -5" two words
// are already there, so "-5" is stored as the third. --registry and --help are still recognised in
// that place.
std::optional<Command> Parse(const std::vector<std::string>& args, std::ostream& err) {
    Command command;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            command.help = true;
        } else if (arg == "--force" && command.words.size() < 2) {
            command.force = true;
        } else if (arg == "--registry") {
            // An empty file name is refused here because RegistryScope takes an empty name to mean
            // "no change".
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                err << kName << "--registry needs a file\n";
                return std::nullopt;
            }
            // The increment steps over the file name, so the loop does not read it again as a
            // word.
            command.registry = args[++i];
        } else if (arg.rfind("--registry=", 0) == 0 && arg.size() > 11) {
            // 11 is the length of "--registry=", so "--registry=a.reg" leaves "a.reg".
            command.registry = arg.substr(11);
        } else if (arg.size() > 1 && arg[0] == '-' && command.words.size() < 2) {
            err << kName << "unknown option " << arg << "\n";
            return std::nullopt;
        } else {
            command.words.push_back(arg);  // a VALUE may begin with '-'
        }
    }
    return command;
}

// A key the store would write: a backslash with a name after it.
bool StorableKey(const std::string& key) {
    // In "search\search2" the backslash is at 6 and 7 is below the size 14, so a name follows.
    // "search\" has size 7 and fails.
    std::size_t slash = key.find('\\');
    return slash != std::string::npos && slash + 1 < key.size();
}

// Relies on Run for a known verb and the right number of words: that is why words[2] exists for
// "set" and why whatever falls through to the end is "delete".
Status Do(const std::string& verb, options::SettingKey key, const std::vector<std::string>& words,
          options::SettingsStore& store, std::ostream& out) {
    if (verb == "list") {
        for (const auto& [name, value] : store.Entries()) {
            out << name << "=" << platform::CQuote(value) << "\n";
        }
        return {};
    }
    if (verb == "get") {
        const std::string* value = store.Find(key);
        if (value == nullptr) {
            return Status::Error("no such key: " + std::string(key.Text()));
        }
        // Printed bare, for use in a script, while "list" quotes its values to keep each entry on
        // one line.
        out << *value << "\n";
        return {};
    }
    if (verb == "set") {
        // SetString changes the store in memory, and TrySave's status becomes the result, so a
        // failed write is not reported as done.
        store.SetString(key, words[2]);
        return store.TrySave();
    }
    Status removed = store.Remove(key);  // reaches the registry at once
    // A key without a default gives nullptr and gets no message.
    if (removed.ok() && key.Default() != nullptr) {
        out << key.Text() << " now reads its default, " << platform::CQuote(key.Default()) << "\n";
    }
    return removed;
}

// Needs at least one word, which its caller makes sure of. Returns the exit code.
int Run(const Command& command, std::ostream& out, std::ostream& err) {
    const std::string& verb = command.words[0];
    // The count includes the verb itself. An unknown verb also gets 2, so the names are tested
    // separately below.
    std::size_t expected = verb == "list" ? 1 : verb == "set" ? 3 : 2;
    if ((verb != "list" && verb != "get" && verb != "set" && verb != "delete") ||
        command.words.size() != expected) {
        err << kName << "expected list, get KEY, set KEY VALUE or delete KEY\n" << kUsage;
        return 2;
    }
    // Lower-cased, so "Search\Search2" and "search\search2" name the same key. "list" has no key
    // and leaves it empty.
    const std::string keyText =
        expected > 1 ? platform::AsciiLower(command.words[1]) : std::string();
    const options::SettingKey key = options::SettingKey::FromText(keyText);
    if (expected > 1 && !StorableKey(keyText)) {
        err << kName
            << "a key has the form group\\name (for example search\\search2): " << command.words[1]
            << "\n";
        return 2;
    }

    // This check holds even with --force, which lifts only the two checks after it.
    if (verb == "set") {
        // Refused now rather than stored and lost at the next reading.
        if (Status storable = options::SettingsStore::CheckStorable(key, command.words[2]);
            !storable) {
            err << kName << "cannot store " << platform::CQuote(keyText) << ": "
                << storable.Message() << "\n";
            return 1;
        }
    }

    if (verb == "set" && !command.force) {
        if (!options::SettingsStore::IsKnownKey(keyText)) {
            err << kName << keyText
                << " is no key the add-in reads (misspelt?); --force stores it anyway\n";
            return 1;
        }
        if (Status valid = options::SettingsStore::CheckRange(key, command.words[2]); !valid) {
            err << kName << "cannot store " << platform::CQuote(command.words[2]) << " in "
                << keyText << ": " << valid.Message() << "; --force stores it anyway\n";
            return 1;
        }
    }
    // Switched before the store is built and loaded, and switched back after the store is
    // destroyed, as locals go in reverse order.
    RegistryScope scope(command.registry);
    options::SettingsStore store(platform::HKEY_CURRENT_USER, options::kSettingsKeyPath);
    Status result = options::SettingsStore::CheckRegistry();
    if (result) {
        result = store.Load();
        // A failed load ends "set" and "delete" before they change anything; "list" and "get" go
        // on with a warning. A failed CheckRegistry stops all four.
        if (!result && verb != "set" && verb != "delete") {
            // Reading still works from the defaults.
            err << kName << "warning: " << result.Message() << "\n";
            result = {};
        }
    }
    if (result) {
        result = Do(verb, key, command.words, store, out);
    }
    if (!result) {
        err << kName << result.Message() << "\n";
        return 1;
    }
    return 0;
}

int RunSettingsCommandUnchecked(const std::vector<std::string>& args, std::ostream& out,
                                std::ostream& err) {
    std::optional<Command> command = Parse(args, err);
    if (!command) {
        err << kUsage;
        return 2;
    }
    // Looked at before the test for missing words, since a plain --help comes without a verb.
    if (command->help) {
        out << kUsage;
        return 0;
    }
    if (command->words.empty()) {
        err << kUsage;
        return 2;
    }
    return Run(*command, out, err);
}

}  // namespace

int RunSettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return CheckedOutput(RunSettingsCommandUnchecked(args, out, err), out, err, "settings");
}

}  // namespace qm::cli
