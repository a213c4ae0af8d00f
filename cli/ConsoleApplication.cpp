/*
 * Converts each printed text to UTF-8 and writes it with a line end, under the lock that also
 * guards the line count.
 */
#include "cli/ConsoleApplication.h"

#include "platform/text/Encoding.h"

namespace qm::cli {

host::HRESULT ConsoleApplication::PrintToOutputWindow(std::u16string_view text) {
    std::string line = platform::Utf16ToUtf8(text);
    std::lock_guard guard(mutex_);
    out_ << line << '\n';
    ++lines_;
    return out_ ? platform::S_OK : platform::E_FAIL;
}

std::size_t ConsoleApplication::LinesPrinted() const {
    std::lock_guard guard(mutex_);
    return lines_;
}

}  // namespace qm::cli
