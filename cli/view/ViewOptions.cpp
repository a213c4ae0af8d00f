/*
 * Turns the words of the command line into ViewOptions, or into a Status that tells the first
 * thing wrong. ParseViewOptions first takes the flags and the raw option values, then checks and
 * converts most of them, and asks for the positional words last. The small parsers for sort
 * columns, form and milliseconds each refuse the whole value when any part of it does not fit.
 */
#include "cli/view/ViewOptions.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>

#include "cli/CommandLine.h"
#include "engine/CKeywordDatabase.h"
#include "platform/text/Ascii.h"

namespace qm::cli {

namespace {

// "file directory,file name"; dashes and underscores may stand for the
// spaces, so the list needs no quoting.
StatusOr<std::vector<engine::FindingColumn>> ParseSortKeys(const std::string& list) {
    std::vector<engine::FindingColumn> keys;
    std::size_t start = 0;
    // The test includes the end of the list, so a closing comma still leaves one empty name to be
    // looked up instead of being passed over. Without a further comma, the length given to substr
    // is larger than the rest and is cut to it.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        std::string name(platform::AsciiTrim(std::string_view(list).substr(start, comma - start)));
        std::replace(name.begin(), name.end(), '-', ' ');
        std::replace(name.begin(), name.end(), '_', ' ');
        engine::FindingColumn column = engine::FindingColumnFromName(name);
        if (column == engine::FindingColumn::Unknown) {
            return Status::Error(
                "--sort: unknown column \"" + name +
                "\" (columns: file name, file directory, file extension, search keyword, "
                "search results)");
        }
        keys.push_back(column);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return keys;
}

StatusOr<ListingForm> ParseFormat(const std::string& form) {
    for (std::size_t i = 0; i < std::size(kListingFormNames); ++i) {
        // The index is the enum value, which holds only while kListingFormNames keeps the order of
        // ListingForm: "gnu" at index 1 becomes ListingForm::Gnu. The comparison is exact, so
        // "GNU" is refused.
        if (form == kListingFormNames[i]) {
            return static_cast<ListingForm>(i);
        }
    }
    return Status::Error("--format: unknown form \"" + form + "\" (forms: msvc, gnu, json, sarif)");
}

StatusOr<std::uint32_t> ParseMilliseconds(const std::string& text) {
    std::uint32_t ms = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // from_chars stops at the first character that is no digit, so "12x" parses as 12 and is
    // caught by the end pointer. An empty text, a sign, a leading space or a number above
    // 4294967295 fails with an error code; 0 is accepted.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return Status::Error("--parse-time: not a number of milliseconds: " + text);
    }
    return ms;
}

}  // namespace

std::string DemoWorkspace() {
    // Installed, the program lies in PREFIX/libexec/quillmark and the demo in
    // PREFIX/share/quillmark; in the build folder it is the source tree's.
    std::error_code error;
    // canonical follows the link to the program's real place, so a symbolic link to it elsewhere
    // still finds the demo. The error_code forms report failure without throwing, and each failure
    // leads to the path built in below.
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            self.parent_path() / "../../share/quillmark/examples/demo/demo.dsw";
        if (std::filesystem::is_regular_file(installed, error)) {
            return std::filesystem::weakly_canonical(installed, error).string();
        }
    }
    return QM_DEMO_WORKSPACE;
}

engine::FindingListing::Format EngineFormat(ListingForm form) {
    switch (form) {
        case ListingForm::Gnu:
            return engine::FindingListing::Format::Gnu;
        case ListingForm::Json:
        case ListingForm::Sarif:
            return engine::FindingListing::Format::Json;
        case ListingForm::Msvc:
            break;
    }
    // Reached for Msvc, and for a value outside the enum.
    return engine::FindingListing::Format::Msvc;
}

// Which error is told depends on the order here: an option without its value is reported before an
// empty keyword or an unknown sort column, but an unknown form comes before both.
StatusOr<ViewOptions> ParseViewOptions(const std::vector<std::string>& args) {
    ViewOptions options;
    CommandLine line(args);
    options.help = line.Flag("--help") || line.Flag("-h");
    options.activeOnly = line.Flag("--active-only");
    options.storedLimits = line.Flag("--stored-limits");
    options.quiet = line.Flag("--quiet") || line.Flag("-q");
    options.failOnFindings = line.Flag("--fail-on-findings");
    options.relative = line.Flag("--relative");
    options.noIgnore = line.Flag("--no-ignore");
    // Read in this order: the first that fails is the one told.
    StatusOr<std::optional<std::string>> format = line.Value("--format");
    if (!format) {
        return format.status();
    }
    if (*format) {
        StatusOr<ListingForm> form = ParseFormat(**format);
        if (!form) {
            return form.status();
        }
        options.format = *form;
    }
    StatusOr<std::vector<std::string>> keywords = line.Values("--keyword");
    if (!keywords) {
        return keywords.status();
    }
    StatusOr<std::optional<std::string>> active = line.Value("--active");
    if (!active) {
        return active.status();
    }
    options.active = *active;
    StatusOr<std::optional<std::string>> sort = line.Value("--sort");
    if (!sort) {
        return sort.status();
    }
    StatusOr<std::optional<std::string>> parseTime = line.Value("--parse-time");
    if (!parseTime) {
        return parseTime.status();
    }
    StatusOr<std::optional<std::string>> registry = line.Value("--registry");
    if (!registry) {
        return registry.status();
    }
    options.registry = registry->value_or("");

    for (const std::string& keyword : *keywords) {
        if (keyword.empty()) {
            return Status::Error("--keyword: the keyword is empty");
        }
        if (keyword == engine::kAllComments) {
            return Status::Error(
                "--keyword: \"// \" matches every comment; it only adds the lines that follow "
                "a finding and is never listed itself");
        }
        // Repeats are dropped so that the count stays meaningful: the same keyword given twice
        // leaves one entry, and ListedKeyword still treats the run as one for a single keyword.
        if (std::find(options.keywords.begin(), options.keywords.end(), keyword) ==
            options.keywords.end()) {
            options.keywords.push_back(keyword);
        }
    }
    if (*sort) {
        StatusOr<std::vector<engine::FindingColumn>> keys = ParseSortKeys(**sort);
        if (!keys) {
            return keys.status();
        }
        options.sortKeys = std::move(*keys);
    }
    // Both would set the limit of the parse, so neither is silently preferred.
    if (*parseTime && options.storedLimits) {
        return Status::Error("--parse-time and --stored-limits exclude each other");
    }
    if (*parseTime) {
        StatusOr<std::uint32_t> ms = ParseMilliseconds(**parseTime);
        if (!ms) {
            return ms.status();
        }
        options.parseTimeMs = *ms;
    }
    StatusOr<std::vector<std::string>> positional = line.Positional();
    if (!positional) {
        return positional.status();
    }
    if (positional->size() > 1) {
        return Status::Error("more than one workspace given: " + (*positional)[1]);
    }
    // DemoWorkspace is asked only when no workspace is named, which spares the file system lookup
    // otherwise.
    options.workspace = positional->empty() ? DemoWorkspace() : positional->front();
    return options;
}

}  // namespace qm::cli
