/*
 * Maps update outcomes and HTTP statuses to fixed user texts, and tells which outcomes need a Yes
 * or No answer.
 */
#include "options/update/UpdateMessages.h"

namespace qm::options {

const char* UpdateOutcomeText(UpdateOutcome outcome) {
    switch (outcome) {
        case UpdateOutcome::kLatestVersion:
            return kLatestVersionText;
        case UpdateOutcome::kNewRelease:
            return kNewReleaseText;
        case UpdateOutcome::kNewBeta:
            return kNewBetaText;
        case UpdateOutcome::kAbandoned:
            return kNoConnectionText;
        case UpdateOutcome::kServerError:
            return kServerErrorText;
        case UpdateOutcome::kConnectionFailed:
            // Leaves the switch for the empty string below, so callers get a valid pointer, not
            // null.
            break;
    }
    return "";
}

const char* ServerErrorText(long status) {
    // 401 is the server's own request for a login, 407 a proxy's; both get the login text.
    return status == 401 || status == 407 ? kServerLoginText : kServerErrorText;
}

bool IsUpdateQuestion(UpdateOutcome outcome) {
    return outcome == UpdateOutcome::kNewRelease || outcome == UpdateOutcome::kNewBeta;
}

}  // namespace qm::options
