#pragma once

#include <string>
#include <vector>

#include "platform/registry/Registry.h"

namespace qm::cli {

// Deletes each of `paths` below `root` that holds neither values nor
// subkeys, and then its parents while they are empty too, so removing what
// registration wrote leaves no empty keys behind. Returns the result of
// writing the changes to the registry file.
[[nodiscard]] platform::LONG PruneEmptyKeys(platform::HKEY root,
                                            const std::vector<std::string>& paths);

}  // namespace qm::cli
