#pragma once

#include "options/update/UpdateVersion.h"

namespace qm::options {

inline constexpr char kLatestVersionText[] = "You have latest version of add-on.";
inline constexpr char kNewReleaseText[] =
    "Found new REALESE version on site.\r\nDo you want to open download page?";
inline constexpr char kNewBetaText[] =
    "Found new BETA version on site.\r\nDo you want to open download page?";
inline constexpr char kNoConnectionText[] = "Connection can not be established!";
// An error page holds no version: saying "latest" would be a guess.
inline constexpr char kServerErrorText[] =
    "The update server did not give the version file (HTTP error); try again later.";
inline constexpr char kServerLoginText[] =
    "The update server asks for a user name and password: switch on authentication.";
inline constexpr char kNotifyCaption[] = "Notify";
inline constexpr char kErrorCaption[] = "Error";

// The text the user sees for an outcome; empty for a failed connection,
// which ends quietly. A server error is told in an error box.
const char* UpdateOutcomeText(UpdateOutcome outcome);
// What a server error status is told as: a login asked (401, 407), or
// another error.
const char* ServerErrorText(long status);
// The two questions offer the download page (Yes and No buttons).
bool IsUpdateQuestion(UpdateOutcome outcome);

}  // namespace qm::options
