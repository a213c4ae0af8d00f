/*
 * Asks the registry layer whether its file can be written and, if not, builds a warning that
 * starts with the file's path.
 */
#include "cli/settings/UnsavableSettings.h"

#include "platform/registry/Registry.h"

namespace qm::cli {

std::optional<std::string> UnsavableSettingsWarning() {
    if (platform::RegistryWritable()) {
        return std::nullopt;
    }
    return platform::RegistryFilePath() +
           ": the settings cannot be saved (the file or its folder is read-only); what this run "
           "changes is not kept";
}

}  // namespace qm::cli
