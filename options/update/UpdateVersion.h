#pragma once

#include <array>
#include <string_view>

#include "qm/Version.h"

namespace qm::options {

// Four numbers, the first the most significant.
using Version = std::array<int, 4>;

// The add-in's own version for the update check.
inline constexpr Version kAddinVersion = {version::kMajor, version::kMinor, version::kPatch,
                                          version::kBuild};

struct ScannedVersion {
    Version numbers{};  // those not read are 0
    int count = 0;      // how many were read, 0 to 4
};

// Reads `text` like scanf with the format "WORD %d.%d.%d.%d": the word at
// the very start, optional white space, then up to four decimal numbers
// (each may have white space and a sign before it) separated by dots.
// Reading stops at the first mismatch or NUL; what follows the fourth
// number is ignored. Numbers beyond the int range saturate.
ScannedVersion ScanVersion(std::string_view text, std::string_view word);

// Compared as a sequence, first number first: 1.1.9.0 is older than
// 1.2.3.0, 1.2.3.1 and 2.0.0.0 are newer.
bool IsNewer(const Version& candidate, const Version& own = kAddinVersion);

enum class UpdateOutcome {
    kLatestVersion,
    kNewRelease,
    kNewBeta,
    kConnectionFailed,  // the server could not be asked; nothing is shown
    kAbandoned,         // the time limit passed first
    kServerError,       // the server answered with an error status: no file to read
};

// What an update file says: the release question when "version" and all
// four numbers lead the text and are newer; else the beta question when the
// "beta" numbers (missing ones 0) are newer; else the latest version.
UpdateOutcome DecideUpdate(std::string_view text, const Version& own = kAddinVersion);

}  // namespace qm::options
