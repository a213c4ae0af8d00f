#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/status/Status.h"

namespace qm::platform {

// A module's version resource, carried in its ELF section .qm_version as
// lines of text:
//   Translation 0409 04b0
//   040904b0 ProductVersion "6.0.8168.0"
inline constexpr char kVersionSection[] = ".qm_version";

// The version block of a file; it fails as ReadModuleSection does, so also
// when the file has no version resource.
StatusOr<std::string> GetFileVersionInfo(const std::string& path);

// "\VarFileInfo\Translation": the language and code-page pairs, in order.
std::vector<std::pair<std::uint16_t, std::uint16_t>> VerQueryTranslations(const std::string& block);
// "\StringFileInfo\<lang><codepage>\<name>": the text, or none when the
// block has no such entry (an answer, not a failure).
std::optional<std::string> VerQueryString(const std::string& block, const std::string& subBlock);

}  // namespace qm::platform
