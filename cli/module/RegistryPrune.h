#pragma once

#include <string>
#include <vector>

#include "platform/registry/Registry.h"

namespace qm::cli {

// Deletes each of `paths` below `root` that holds neither values nor
// subkeys, and then its parents while they are empty too, so removing what
// registration wrote leaves no empty keys behind.
// The result of writing the registry.
platform::LONG PruneEmptyKeys(platform::HKEY root, const std::vector<std::string>& paths);

}  // namespace qm::cli
