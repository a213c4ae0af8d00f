/*
 * Turns a report's texts into one mailto address and hands it, with the callback, to the
 * platform's shell.
 */
#include "options/bugreport/SendReport.h"

#include "options/bugreport/ReportMail.h"

namespace qm::options {

bool SendBugReport(std::string_view supportMail, std::string_view title,
                   std::string_view description, platform::ShellOpenDone done) {
    // Title and description must come in unencoded: the builder percent-encodes them, so an
    // earlier "%20" would become "%2520".
    return platform::ShellOpenMail(BuildReportMailAddress(supportMail, title, description),
                                  std::move(done));
}

}  // namespace qm::options
