/*
 * Copies the settings that viewing needs out of the store into a plain struct, going on after a
 * registry error and recording the reason beside the values.
 */
#include "cli/settings/ViewSettings.h"

#include <algorithm>

#include "cli/settings/RegistryScope.h"
#include "options/settings/SettingsStore.h"

namespace qm::cli {

ViewSettings LoadViewSettings(const std::string& registryOverride) {
    RegistryScope scope(registryOverride);
    ViewSettings settings;
    // No early return: the store is still made and loaded, so the fields below are filled either
    // way.
    if (options::SettingsResult readable = options::SettingsStore::CheckRegistry(); !readable) {
        settings.registryError = readable.Why();
    }
    options::SettingsStore store(platform::HKEY_CURRENT_USER, options::kSettingsKeyPath);
    try {
        store.Load();
    } catch (const options::SettingsStoreError& error) {
        settings.registryError = error.Detail();  // first run on a read-only place
    }
    // Asked only when nothing has been recorded yet, so an earlier reason is kept.
    if (settings.registryError.empty()) {
        settings.registryError = store.LoadResult().Why();
    }
    settings.keywords = store.GetList("search\\search%d");
    settings.outputColumns = store.GetList("sorting_optdlg\\output%d");
    // Negative numbers become 0 before the cast; -1 would otherwise turn into a huge unsigned
    // time.
    settings.parseTimeMs =
        static_cast<unsigned>(std::max(0, store.GetInt("sorting_optdlg\\parsetime")));
    settings.showTimeMs =
        static_cast<unsigned>(std::max(0, store.GetInt("sorting_optdlg\\showtime")));
    settings.activeOnly = store.GetInt("workspace_optdlg\\activeonly") != 0;
    settings.extensions = store.GetString("keywords_optdlg\\extensions");
    return settings;
}

}  // namespace qm::cli
