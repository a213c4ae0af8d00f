#include "cli/addin/RunSettings.h"

#include <algorithm>
#include <cstdint>

#include "options/settings/SettingsStore.h"

namespace qm::cli {

namespace {

// As the add-in reads them: a negative number is no time at all.
std::uint32_t Milliseconds(int value) {
    return static_cast<std::uint32_t>(std::max(0, value));
}

int StoredLimit(std::uint32_t ms) {
    return static_cast<int>(std::min<std::uint32_t>(ms, INT32_MAX));
}

}  // namespace

RunSettings RunSettingsOf(std::vector<std::string> storedKeywords, std::uint32_t storedParseMs,
                          std::uint32_t storedShowMs, const RunChoices& choices) {
    RunSettings settings;
    settings.keywords = std::move(storedKeywords);
    if (choices.keyword && std::find(settings.keywords.begin(), settings.keywords.end(),
                                     *choices.keyword) == settings.keywords.end()) {
        settings.keywords.push_back(*choices.keyword);
        settings.keywordAdded = true;
    }
    if (choices.storedLimits) {
        settings.parseTimeMs = storedParseMs;
        settings.showTimeMs = storedShowMs;
    } else {
        settings.parseTimeMs = choices.parseTimeMs.value_or(platform::kInfinite);
    }
    return settings;
}

RunSettings RunSettingsOf(options::SettingsStore& store, const RunChoices& choices) {
    return RunSettingsOf(store.GetList("search\\search%d"),
                         Milliseconds(store.GetInt("sorting_optdlg\\parsetime")),
                         Milliseconds(store.GetInt("sorting_optdlg\\showtime")), choices);
}

Status WriteRunSettings(options::SettingsStore& store, const RunSettings& settings) {
    try {
        if (settings.keywordAdded) {
            store.SetList("search\\search%d", settings.keywords);
        }
        store.SetInt("sorting_optdlg\\parsetime", StoredLimit(settings.parseTimeMs));
        store.SetInt("sorting_optdlg\\showtime", StoredLimit(settings.showTimeMs));
        store.Save();
    } catch (const options::SettingsStoreError& error) {
        return Status::Error(error.Detail());
    }
    return {};
}

}  // namespace qm::cli
