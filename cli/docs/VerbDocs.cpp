/*
 * Collects the option names in a help text by two scans, one for long names anywhere and one for
 * short flags by line, then sorts them and drops repeats.
 */
#include "cli/docs/VerbDocs.h"

#include <algorithm>
#include <sstream>

#include "platform/text/Ascii.h"

namespace qm::cli {

namespace {

bool OptionChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

std::vector<std::string> OptionsOfHelp(std::string_view help) {
    std::vector<std::string> options;
    for (std::size_t at = help.find("--"); at != std::string_view::npos;
         at = help.find("--", at + 2)) {
        // In "a--b" the dashes follow an option character, so they start no option.
        const bool wordStart = at == 0 || !OptionChar(help[at - 1]);
        std::size_t end = at + 2;
        while (end < help.size() && OptionChar(help[end])) {
            ++end;
        }
        // A bare "--" and a ruler such as "-----" are left out.
        if (wordStart && end > at + 2 && help[at + 2] != '-') {
            options.emplace_back(help.substr(at, end - at));
        }
    }
    // Short flags: "  -q, --quiet" at the start of an option line.
    std::istringstream lines{std::string(help)};
    for (std::string line; std::getline(lines, line);) {
        const std::string_view trimmed = platform::AsciiTrim(line);
        // "  -q, --quiet" yields "-q" here, while the first scan has already taken "--quiet". A
        // short flag without a comma after it is not collected.
        if (line.starts_with("  ") && trimmed.size() >= 4 && trimmed[0] == '-' &&
            trimmed[1] != '-' && trimmed[2] == ',') {
            options.emplace_back(trimmed.substr(0, 2));
        }
    }
    std::sort(options.begin(), options.end());
    options.erase(std::unique(options.begin(), options.end()), options.end());
    return options;
}

}  // namespace qm::cli
