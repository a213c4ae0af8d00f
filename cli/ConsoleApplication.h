#pragma once

#include <mutex>
#include <ostream>

#include "host/api/IApplication.h"

namespace qm::cli {

// The host's application object for the command line: the Output window is
// standard output, one UTF-8 line per print.
class ConsoleApplication : public host::IApplication {
public:
    explicit ConsoleApplication(std::ostream& out) : out_(out) {}

    host::HRESULT PrintToOutputWindow(std::u16string_view text) override;
    std::size_t LinesPrinted() const;

private:
    mutable std::mutex mutex_;  // the output thread prints; the caller counts
    std::ostream& out_;
    std::size_t lines_ = 0;
};

}  // namespace qm::cli
