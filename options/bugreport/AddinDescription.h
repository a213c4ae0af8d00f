#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::options {

inline constexpr char kInstalledAddinsText[] = "Installed in system add-on's : ";

// An add-in's registration name up to its first "." (the whole name when it
// has none), as the Bug Report and About pages show it.
std::string AddinShortName(std::string_view registrationName);

// The Bug Report page's description: the leading text, then each add-in's
// short name followed by "; ", in list order.
std::string InstalledAddinsDescription(const std::vector<std::string>& registrationNames);

}  // namespace qm::options
