#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm::cli {

// What a verb's function is handed: its name as typed, the words after it
// and this program's path (the add-in module is looked for beside it).
struct VerbCall {
    std::string name;
    std::vector<std::string> args;
    std::string program;
};

// One verb of `quillmark`: how it is called, its lines in the usage of
// `quillmark help`, and the function that runs it and returns the exit
// code.
struct Verb {
    std::string_view name;
    // The words after the name in the usage ("[WORKSPACE]"), may be empty.
    std::string_view synopsis;
    // What it does, for the usage; '\n' where a line of the usage breaks.
    std::string_view summary;
    int (*run)(const VerbCall& call);
    // Other names for the same verb, not listed ("--help" for help).
    std::vector<std::string_view> aliases = {};
};

// The verbs' part of the usage: one entry each, the summary beside the
// name and synopsis, on the next line when they fill the column.
std::string VerbListing(std::span<const Verb> verbs);

// The verb called `name` or one of its aliases; null when there is none.
const Verb* FindVerb(std::span<const Verb> verbs, std::string_view name);

}  // namespace qm::cli
