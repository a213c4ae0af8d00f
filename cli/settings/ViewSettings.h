#pragma once

#include <string>
#include <vector>

namespace qm::cli {

// What `quillmark view` takes from the settings store.
struct ViewSettings {
    std::vector<std::string> keywords;       // search\search%d, in order
    std::vector<std::string> outputColumns;  // sorting_optdlg\output%d, first key first
    unsigned parseTimeMs = 0;                // sorting_optdlg\parsetime
    unsigned showTimeMs = 0;                 // sorting_optdlg\showtime
    bool activeOnly = false;                 // workspace_optdlg\activeonly
    std::string extensions;                  // keywords_optdlg\extensions, ";"-separated
    // Why the registry could not be read (file and line), or empty; the
    // values are then the defaults.
    std::string registryError;
    // A stored value that did not parse, read as its default (one line each).
    std::vector<std::string> readWarnings;
};

// Loads the store the way the add-in does (a first run writes the
// defaults). `registryOverride` names the registry file for this call;
// empty uses the default location.
ViewSettings LoadViewSettings(const std::string& registryOverride);

}  // namespace qm::cli
