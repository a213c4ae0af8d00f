#pragma once

#include <mutex>
#include <ostream>

#include "host/api/BlockPrintingApplication.h"

namespace qm::cli {

// The host's application object for the command line: the Output window is
// standard output, one UTF-8 line per print; a listing arrives in blocks.
class ConsoleApplication : public host::BlockPrintingApplication {
public:
    explicit ConsoleApplication(std::ostream& out) : out_(out) {}

    host::HRESULT PrintToOutputWindow(std::u16string_view text) override;
    host::HRESULT PrintLinesToOutputWindow(std::string_view lines) override;

private:
    std::mutex mutex_;  // the output thread prints, the banner comes from the caller
    std::ostream& out_;
};

}  // namespace qm::cli
