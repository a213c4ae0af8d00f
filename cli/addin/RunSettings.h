#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/status/Status.h"
#include "platform/thread/Thread.h"

namespace qm::options {
class SettingsStore;
}

namespace qm::cli {

// What a run's command line changes in the settings it runs on.
struct RunChoices {
    std::optional<std::string> keyword;        // joins the keyword list for the run
    bool storedLimits = false;                 // the stored time limits instead of none
    std::optional<std::uint32_t> parseTimeMs;  // the parse's limit without storedLimits
};

// The settings a run works with: the stored ones as its command line
// changes them. The direct engine path runs on these values; the add-in
// is told them through the run's copy of the settings.
struct RunSettings {
    std::vector<std::string> keywords;                // search\search%d
    bool keywordAdded = false;                        // the list differs from the stored one
    std::uint32_t parseTimeMs = platform::kInfinite;  // sorting_optdlg\parsetime; kInfinite: none
    std::uint32_t showTimeMs = platform::kInfinite;   // sorting_optdlg\showtime; kInfinite: none
};

// The keyword joins the stored list when the list lacks it; the limits are
// the stored ones with `storedLimits`, else --parse-time's (or none) and no
// limit on the listing.
RunSettings RunSettingsOf(std::vector<std::string> storedKeywords, std::uint32_t storedParseMs,
                          std::uint32_t storedShowMs, const RunChoices& choices);

// The same from a loaded store.
RunSettings RunSettingsOf(options::SettingsStore& store, const RunChoices& choices);

// Puts `settings` into a loaded store (the run's copy) and saves it; a
// limit of none is stored as INT32_MAX, the longest the store can hold.
Status WriteRunSettings(options::SettingsStore& store, const RunSettings& settings);

}  // namespace qm::cli
