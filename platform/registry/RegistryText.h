#pragma once

#include <optional>
#include <string>

#include "platform/registry/Registry.h"

// Text values by key path, for the callers that write or read a few whole
// entries (registration, the IDE's add-in list) rather than walk keys.
namespace qm::platform {

// Creates `path` under `root` as needed and sets its string value `name`
// (null or empty: the default value). Win32 error codes.
LONG RegSetText(HKEY root, const std::string& path, const char* name, const std::string& text);
// The string value `name` of `path`, or none when the key or value is
// missing or not a string.
std::optional<std::string> RegGetText(HKEY root, const std::string& path, const char* name);
// True when `path` exists under `root`.
bool RegKeyExists(HKEY root, const std::string& path);

}  // namespace qm::platform
