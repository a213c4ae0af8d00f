/*
 * Works out the keywords and time limits of one run and writes them back to a settings store.
 * Stored values and the command line's choices meet in one function that touches no store; the
 * overload below it only reads the store, and the writer takes the finished result.
 */
#include "cli/addin/RunSettings.h"

#include <algorithm>
#include <cstdint>

#include "options/settings/SettingsStore.h"

namespace qm::cli {

namespace {

// As the add-in reads them: a negative number is no time at all.
std::uint32_t Milliseconds(int value) {
    // Clamped before the cast: -1 gives 0, where a bare cast would give 4294967295.
    return static_cast<std::uint32_t>(std::max(0, value));
}

// Anything above 2147483647 is cut to it, so no limit turns negative and then reads back as 0.
int StoredLimit(std::uint32_t ms) {
    return static_cast<int>(std::min<std::uint32_t>(ms, INT32_MAX));
}

}  // namespace

RunSettings RunSettingsOf(std::vector<std::string> storedKeywords, std::uint32_t storedParseMs,
                          std::uint32_t storedShowMs, const RunChoices& choices) {
    RunSettings settings;
    settings.keywords = std::move(storedKeywords);
    // A keyword already listed adds nothing, so keywordAdded stays false and WriteRunSettings
    // leaves the stored list alone.
    if (choices.keyword && std::find(settings.keywords.begin(), settings.keywords.end(),
                                     *choices.keyword) == settings.keywords.end()) {
        settings.keywords.push_back(*choices.keyword);
        settings.keywordAdded = true;
    }
    if (choices.storedLimits) {
        settings.parseTimeMs = storedParseMs;
        settings.showTimeMs = storedShowMs;
    } else {
        // showTimeMs keeps its default of kInfinite here.
        settings.parseTimeMs = choices.parseTimeMs.value_or(platform::kInfinite);
    }
    return settings;
}

RunSettings RunSettingsOf(options::SettingsStore& store, const RunChoices& choices) {
    return RunSettingsOf(store.GetList(options::Keys::kKeywords),
                         Milliseconds(store.GetInt(options::Keys::kParseTime)),
                         Milliseconds(store.GetInt(options::Keys::kShowTime)), choices);
}

Status WriteRunSettings(options::SettingsStore& store, const RunSettings& settings) {
    if (settings.keywordAdded) {
        store.SetList(options::Keys::kKeywords, settings.keywords);
    }
    store.SetInt(options::Keys::kParseTime, StoredLimit(settings.parseTimeMs));
    store.SetInt(options::Keys::kShowTime, StoredLimit(settings.showTimeMs));
    return store.TrySave();
}

}  // namespace qm::cli
