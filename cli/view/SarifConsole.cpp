/*
 * Turns printed JSON lines into the results of one SARIF document. The constructor writes the
 * head, both print methods pass lines to PrintLine under the mutex, and Finish writes the tail, so
 * it has to come once and after the last line.
 */
#include "cli/view/SarifConsole.h"

#include "platform/text/Encoding.h"

namespace qm::cli {

SarifConsole::SarifConsole(std::ostream& out, engine::SarifPrinter printer)
    : out_(out), printer_(std::move(printer)) {
    out_ << printer_.Head();
}

void SarifConsole::PrintLine(std::string_view line) {
    std::optional<std::string> result = printer_.Result(line);
    if (!result) {
        return;
    }
    // The separator goes before every result but the first, so skipped lines leave no stray one
    // behind.
    if (results_ != 0) {
        out_ << engine::SarifPrinter::kBetween;
    }
    out_ << *result;
    ++results_;
}

host::HRESULT SarifConsole::PrintToOutputWindow(std::u16string_view text) {
    const std::string line = platform::Utf16ToUtf8(text);
    std::lock_guard guard(mutex_);
    PrintLine(line);
    return out_ ? platform::S_OK : platform::E_FAIL;
}

host::HRESULT SarifConsole::PrintLinesToOutputWindow(std::string_view lines) {
    std::lock_guard guard(mutex_);
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        PrintLine(lines.substr(0, end));
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    return out_ ? platform::S_OK : platform::E_FAIL;
}

void SarifConsole::Finish() {
    std::lock_guard guard(mutex_);
    out_ << printer_.Tail();
}

}  // namespace qm::cli
