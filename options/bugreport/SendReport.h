#pragma once

#include <string_view>

#include "platform/shell/Shell.h"

namespace qm::options {

// "&Send Report >>": opens the report's mailto address with the desktop's
// mail handler, which starts a new message; nothing is sent from here. A
// failure is not shown, only reported to `done`.
bool SendBugReport(std::string_view supportMail, std::string_view title,
                   std::string_view description, platform::ShellOpenDone done = {});

}  // namespace qm::options
