#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/COutputJob.h"
#include "engine/FindingColumn.h"
#include "platform/status/Status.h"

namespace qm::cli {

// The forms of the listing: the engine's line forms, and SARIF, one
// document made from the engine's JSON lines.
enum class ListingForm { Msvc, Gnu, Json, Sarif };

// The names --format takes, in the order of ListingForm.
inline constexpr const char* kListingFormNames[] = {"msvc", "gnu", "json", "sarif"};

// What `quillmark view` was asked on its command line.
struct ViewOptions {
    std::string workspace;  // the demo workspace when none is given
    // --keyword, each once, in the order given; empty: every keyword.
    std::vector<std::string> keywords;
    std::optional<std::string> active;
    bool activeOnly = false;
    std::vector<engine::FindingColumn> sortKeys;
    std::optional<std::uint32_t> parseTimeMs;
    bool storedLimits = false;
    std::string registry;
    ListingForm format = ListingForm::Msvc;
    bool failOnFindings = false;  // exit code 1 when anything is listed
    bool relative = false;        // paths relative to the current folder
    bool noIgnore = false;        // a folder's ignore files are not read
    bool quiet = false;
    bool help = false;
};

// The keyword whose findings alone are listed: the one --keyword, none for
// every keyword and for several (the run then searches for those alone and
// lists everything it finds).
inline std::optional<std::string> ListedKeyword(const ViewOptions& options) {
    if (options.keywords.size() == 1) {
        return options.keywords.front();
    }
    return std::nullopt;
}

// The demo workspace: the installed one beside the program's
// installation, else the source tree's.
std::string DemoWorkspace();

// The engine's line form a listing in `form` is made from.
engine::FindingListing::Format EngineFormat(ListingForm form);

// The words after "view"; fails with what is wrong with them.
StatusOr<ViewOptions> ParseViewOptions(const std::vector<std::string>& args);

}  // namespace qm::cli
