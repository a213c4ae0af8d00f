/*
 * Forwards the engine's listing text to the IDE, using a block interface queried once at
 * construction or the plain line call.
 */
#include "addin/view/ApplicationOutput.h"

#include "platform/text/Encoding.h"

namespace qm::addin {

ApplicationOutput::ApplicationOutput(std::shared_ptr<host::IApplication> application)
    : application_(std::move(application)),
      lines_(platform::ComPtr<host::IApplication>(application_.get()).As<host::IOutputLines>()) {}

// Needs TakesBlocks() to be true, since lines_ is null otherwise.
bool ApplicationOutput::PrintLines(std::string_view lines) {
    return platform::SUCCEEDED(lines_->PrintLinesToOutputWindow(lines));
}

void ApplicationOutput::PrintLine(std::string_view line) {
    application_->PrintToOutputWindow(platform::NarrowToUtf16(line));
}

}  // namespace qm::addin
