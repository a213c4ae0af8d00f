#include <string>

#include "cli/docs/VerbDocs.h"

namespace qm::cli {

namespace {

// Words as a shell array's elements, each single-quoted.
std::string Quoted(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) {
        if (!out.empty()) {
            out += ' ';
        }
        out += '\'';
        for (char c : word) {
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        out += '\'';
    }
    return out;
}

std::vector<std::string> NamesOf(const std::vector<VerbDoc>& verbs) {
    std::vector<std::string> names;
    for (const VerbDoc& verb : verbs) {
        names.push_back(verb.name);
    }
    return names;
}

const std::vector<std::string> kSettingsActions = {"list", "get", "set", "delete"};

constexpr char kHead[] =
    "# Completions for quillmark, made by quillmark-docs from the verbs' --help\n"
    "# and the settings keys; do not edit.\n";

// How each shell says what both scripts do.
struct Shell {
    const char* offer;     // offers the words that follow it
    const char* position;  // the number of the word being typed
    int verbAt;            // its value while the verb is typed
    const char* previous;  // the word before the one typed
    const char* typed;     // the word being typed
    const char* files;     // offers file names
    const char* takesKey;  // the test that the word before is an action that takes a key
};

constexpr Shell kBash = {"_quillmark_offer ",
                         "COMP_CWORD",
                         1,
                         "$prev",
                         "$cur",
                         "COMPREPLY=($(compgen -f -- \"$cur\"))",
                         "[[ $prev == get || $prev == set || $prev == delete ]]"};
constexpr Shell kZsh = {"compadd -- ",
                        "CURRENT",
                        2,
                        "$words[CURRENT-1]",
                        "$PREFIX",
                        "_files",
                        "[[ $words[3] == (get|set|delete) ]]"};

// The completion function's body after its locals, to its closing brace:
// the verbs, the values of --format, --sort and --registry, the settings
// actions and keys, each verb's options, and files for the rest.
std::string Offers(const Shell& shell, const std::vector<VerbDoc>& verbs,
                   const CompletionWords& words) {
    auto at = [&](int after) {
        return "(( " + std::string(shell.position) + " == " + std::to_string(shell.verbAt + after) +
               " ))";
    };
    const std::string offer = shell.offer;
    const std::string typed = shell.typed;
    const std::string files = shell.files;
    std::string s;
    s += "    if " + at(0) + "; then\n";
    s += "        " + offer + Quoted(NamesOf(verbs)) + "\n";
    s += "        return\n";
    s += "    fi\n";
    s += "    case " + std::string(shell.previous) + " in\n";
    s += "        --format) " + offer + Quoted(words.forms) + "; return ;;\n";
    s += "        --sort) " + offer + Quoted(words.columns) + "; return ;;\n";
    s += "        --registry) " + files + "; return ;;\n";
    s += "    esac\n";
    s += "    if [[ $verb == settings && " + typed + " != -* ]]; then\n";
    s += "        if " + at(1) + "; then\n";
    s += "            " + offer + Quoted(kSettingsActions) + "\n";
    s += "        elif " + at(2) + " && " + shell.takesKey + "; then\n";
    s += "            " + offer + Quoted(words.settingKeys) + "\n";
    s += "        fi\n";
    s += "        return\n";
    s += "    fi\n";
    s += "    if [[ " + typed + " == -* ]]; then\n";
    s += "        case $verb in\n";
    for (const VerbDoc& verb : verbs) {
        s += "            " + verb.name + ") " + offer + Quoted(verb.options) + " ;;\n";
    }
    s += "        esac\n";
    s += "        return\n";
    s += "    fi\n";
    s += "    " + files + "\n";
    s += "}\n";
    return s;
}

}  // namespace

std::string BashCompletion(const std::vector<VerbDoc>& verbs, const CompletionWords& words) {
    std::string s = kHead;
    s += "_quillmark_offer() {\n"
         "    # Offers each word that starts with $cur as typed, or as bash quotes it.\n"
         "    local word quoted\n"
         "    for word in \"$@\"; do\n"
         "        printf -v quoted '%q' \"$word\"\n"
         "        if [[ $word == \"$cur\"* ]]; then\n"
         "            COMPREPLY+=(\"$quoted\")\n"
         "        elif [[ $quoted == \"$cur\"* ]]; then\n"
         "            COMPREPLY+=(\"$quoted\")\n"
         "        fi\n"
         "    done\n"
         "}\n\n"
         "_quillmark() {\n"
         "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "    local verb=${COMP_WORDS[1]}\n"
         "    COMPREPLY=()\n";
    s += Offers(kBash, verbs, words);
    s += "complete -o filenames -F _quillmark quillmark\n";
    return s;
}

std::string ZshCompletion(const std::vector<VerbDoc>& verbs, const CompletionWords& words) {
    std::string s = "#compdef quillmark\n";
    s += kHead;
    s += "_quillmark() {\n"
         "    local verb=$words[2]\n";
    s += Offers(kZsh, verbs, words);
    s += "_quillmark \"$@\"\n";
    return s;
}

}  // namespace qm::cli
