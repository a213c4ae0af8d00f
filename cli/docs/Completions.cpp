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
         "    COMPREPLY=()\n"
         "    if (( COMP_CWORD == 1 )); then\n"
         "        _quillmark_offer " +
         Quoted(NamesOf(verbs)) +
         "\n"
         "        return\n"
         "    fi\n"
         "    case $prev in\n"
         "        --format) _quillmark_offer " +
         Quoted(words.forms) +
         "; return ;;\n"
         "        --sort) _quillmark_offer " +
         Quoted(words.columns) +
         "; return ;;\n"
         "        --registry) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
         "    esac\n"
         "    if [[ $verb == settings && $cur != -* ]]; then\n"
         "        if (( COMP_CWORD == 2 )); then\n"
         "            _quillmark_offer " +
         Quoted(kSettingsActions) +
         "\n"
         "        elif (( COMP_CWORD == 3 )) && [[ $prev == get || $prev == set || $prev == delete "
         "]]; then\n"
         "            _quillmark_offer " +
         Quoted(words.settingKeys) +
         "\n"
         "        fi\n"
         "        return\n"
         "    fi\n"
         "    if [[ $cur == -* ]]; then\n"
         "        case $verb in\n";
    for (const VerbDoc& verb : verbs) {
        s += "            " + verb.name + ") _quillmark_offer " + Quoted(verb.options) + " ;;\n";
    }
    s += "        esac\n"
         "        return\n"
         "    fi\n"
         "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "}\n"
         "complete -o filenames -F _quillmark quillmark\n";
    return s;
}

std::string ZshCompletion(const std::vector<VerbDoc>& verbs, const CompletionWords& words) {
    std::string s = "#compdef quillmark\n";
    s += kHead;
    s += "_quillmark() {\n"
         "    local verb=$words[2]\n"
         "    if (( CURRENT == 2 )); then\n"
         "        compadd -- " +
         Quoted(NamesOf(verbs)) +
         "\n"
         "        return\n"
         "    fi\n"
         "    case $words[CURRENT-1] in\n"
         "        --format) compadd -- " +
         Quoted(words.forms) +
         "; return ;;\n"
         "        --sort) compadd -- " +
         Quoted(words.columns) +
         "; return ;;\n"
         "        --registry) _files; return ;;\n"
         "    esac\n"
         "    if [[ $verb == settings && $PREFIX != -* ]]; then\n"
         "        if (( CURRENT == 3 )); then\n"
         "            compadd -- " +
         Quoted(kSettingsActions) +
         "\n"
         "        elif (( CURRENT == 4 )) && [[ $words[3] == (get|set|delete) ]]; then\n"
         "            compadd -- " +
         Quoted(words.settingKeys) +
         "\n"
         "        fi\n"
         "        return\n"
         "    fi\n"
         "    if [[ $PREFIX == -* ]]; then\n"
         "        case $verb in\n";
    for (const VerbDoc& verb : verbs) {
        s += "            " + verb.name + ") compadd -- " + Quoted(verb.options) + " ;;\n";
    }
    s += "        esac\n"
         "        return\n"
         "    fi\n"
         "    _files\n"
         "}\n"
         "_quillmark \"$@\"\n";
    return s;
}

}  // namespace qm::cli
