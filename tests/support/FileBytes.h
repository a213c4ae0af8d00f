#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qm::test {

// The bytes of `file` as they are; empty when it cannot be read (a test
// compares them with what it expects, so a missing file shows as empty).
std::string ReadBytes(const std::filesystem::path& file);

// Writes `bytes` as they are to `file`, replacing it and creating its
// folders; throws when it cannot.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace qm::test
