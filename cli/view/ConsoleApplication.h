#pragma once

#include <cstddef>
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

    // The lines printed in blocks so far: the listing's findings.
    std::size_t BlockLines() const {
        std::lock_guard guard(mutex_);
        return blockLines_;
    }

private:
    mutable std::mutex mutex_;  // the output thread prints, the banner comes from the caller
    std::ostream& out_;
    std::size_t blockLines_ = 0;  // under mutex_
};

}  // namespace qm::cli
