/*
 * Lays out a table of verbs as aligned usage text and looks a verb up by name or alias.
 */
#include "cli/verbs/Verb.h"

#include <algorithm>

namespace qm::cli {

namespace {
// Where the summaries begin: two spaces, then the name and synopsis column.
constexpr std::size_t kIndent = 2;
constexpr std::size_t kSummaryColumn = 21;
}  // namespace

std::string VerbListing(std::span<const Verb> verbs) {
    std::string text;
    for (const Verb& verb : verbs) {
        std::string call(kIndent, ' ');
        call += verb.name;
        if (!verb.synopsis.empty()) {
            call += ' ';
            call += verb.synopsis;
        }
        text += call;
        // Strictly less, so at least one space parts the columns: "  view [WORKSPACE]" has 18
        // characters and gets 3 spaces, while "  codeblocks [WORKSPACE]" has 24 and sends its
        // summary to the next line.
        if (call.size() < kSummaryColumn) {
            text.append(kSummaryColumn - call.size(), ' ');
        } else {
            text += '\n';
            text.append(kSummaryColumn, ' ');
        }
        for (char c : verb.summary) {
            text += c;
            if (c == '\n') {
                text.append(kSummaryColumn, ' ');
            }
        }
        text += '\n';
    }
    return text;
}

// The match is exact and the first entry wins. The result points into the caller's table and is
// valid only as long as that is.
const Verb* FindVerb(std::span<const Verb> verbs, std::string_view name) {
    auto found = std::find_if(verbs.begin(), verbs.end(), [&](const Verb& verb) {
        return verb.name == name ||
               std::find(verb.aliases.begin(), verb.aliases.end(), name) != verb.aliases.end();
    });
    return found == verbs.end() ? nullptr : &*found;
}

}  // namespace qm::cli
