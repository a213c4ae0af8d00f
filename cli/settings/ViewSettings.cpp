/*
 * Fills one ViewSettings from the settings store, under a registry file that is switched only for
 * the length of the call. Failures do not stop it: the first error text is kept in the result and
 * the values are still read from the store.
 */
#include "cli/settings/ViewSettings.h"

#include <algorithm>

#include "cli/settings/RegistryScope.h"
#include "options/settings/SettingsStore.h"

namespace qm::cli {

ViewSettings LoadViewSettings(const std::string& registryOverride) {
    RegistryScope scope(registryOverride);
    ViewSettings settings;
    if (Status readable = options::SettingsStore::CheckRegistry(); !readable) {
        settings.registryError = readable.Message();
    }
    options::SettingsStore store(platform::HKEY_CURRENT_USER, options::kSettingsKeyPath);
    // Unreadable, or a first run on a read-only place.
    if (Status loaded = store.Load(); !loaded && settings.registryError.empty()) {
        settings.registryError = loaded.Message();
    }
    settings.keywords = store.GetList(options::Keys::kKeywords);
    settings.outputColumns = store.GetList(options::Keys::kOutputColumns);
    // A negative time becomes 0 before the cast; -1 would otherwise turn into 4294967295 ms.
    settings.parseTimeMs =
        static_cast<unsigned>(std::max(0, store.GetInt(options::Keys::kParseTime)));
    settings.showTimeMs =
        static_cast<unsigned>(std::max(0, store.GetInt(options::Keys::kShowTime)));
    settings.activeOnly = store.GetInt(options::Keys::kActiveOnly) != 0;
    settings.extensions = store.GetString(options::Keys::kExtensions);
    settings.readWarnings = store.TakeReadWarnings();
    return settings;
}

}  // namespace qm::cli
