#pragma once

#include <optional>
#include <string>

namespace qm::cli {

// The one line a verb that lets the add-in store settings in the user's
// file (not a run's copy) prints when that file cannot be written: the
// file named, what is lost. None when it can be.
std::optional<std::string> UnsavableSettingsWarning();

}  // namespace qm::cli
