#pragma once

#include <cstddef>
#include <mutex>
#include <ostream>

#include "engine/SarifPrinter.h"
#include "host/api/BlockPrintingApplication.h"

namespace qm::cli {

// The Output window as a SARIF document on standard output: the engine's
// JSON lines become its results, between the head (written at once) and
// the tail that Finish writes.
class SarifConsole : public host::BlockPrintingApplication {
public:
    SarifConsole(std::ostream& out, engine::SarifPrinter printer);

    host::HRESULT PrintToOutputWindow(std::u16string_view text) override;
    host::HRESULT PrintLinesToOutputWindow(std::string_view lines) override;

    // Ends the document once the listing is complete.
    void Finish();
    std::size_t Results() const {
        std::lock_guard guard(mutex_);
        return results_;
    }

private:
    void PrintLine(std::string_view line);  // under mutex_

    mutable std::mutex mutex_;  // the output thread prints, Finish comes from the caller
    std::ostream& out_;
    const engine::SarifPrinter printer_;
    std::size_t results_ = 0;  // under mutex_
};

}  // namespace qm::cli
