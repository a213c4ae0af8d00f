#pragma once

#include "options/update/UpdateVersion.h"

namespace qm::options {

inline constexpr char kLatestVersionText[] = "You have latest version of add-on.";
inline constexpr char kNewReleaseText[] =
    "Found new REALESE version on site.\r\nDo you want to open download page?";
inline constexpr char kNewBetaText[] =
    "Found new BETA version on site.\r\nDo you want to open download page?";
inline constexpr char kNoConnectionText[] = "Connection can not be established!";
inline constexpr char kNotifyCaption[] = "Notify";
inline constexpr char kErrorCaption[] = "Error";

// The text the user sees for an outcome; empty for a failed connection,
// which ends quietly.
const char* UpdateOutcomeText(UpdateOutcome outcome);
// The two questions offer the download page (Yes and No buttons).
bool IsUpdateQuestion(UpdateOutcome outcome);

}  // namespace qm::options
