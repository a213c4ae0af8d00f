#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::cli {

// One verb as the man page and the completions describe it: its line of
// the verb table and its own --help text.
struct VerbDoc {
    std::string name;
    std::string synopsis;
    std::string help;                  // what `quillmark NAME --help` prints
    std::vector<std::string> options;  // every option its help names, sorted
};

// What the completions offer besides the verbs and their options.
struct CompletionWords {
    std::vector<std::string> forms;        // --format
    std::vector<std::string> columns;      // --sort, with dashes for spaces
    std::vector<std::string> settingKeys;  // settings get|set|delete KEY
};

// The options a help text names: "--name" words and "-x" short flags at the
// start of an option line.
std::vector<std::string> OptionsOfHelp(std::string_view help);

// The man page quillmark(1) from the usage of `quillmark help` and each
// verb's help (verbs whose help is the same are described together).
std::string ManPage(std::string_view version, std::string_view usage,
                    const std::vector<VerbDoc>& verbs);

// The completion scripts for bash and zsh.
std::string BashCompletion(const std::vector<VerbDoc>& verbs, const CompletionWords& words);
std::string ZshCompletion(const std::vector<VerbDoc>& verbs, const CompletionWords& words);

}  // namespace qm::cli
