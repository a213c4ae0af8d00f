/*
 * Writes the host's Output window text to one stream, with a mutex that keeps prints from
 * different threads whole.
 */
#include "cli/view/ConsoleApplication.h"

#include <algorithm>

#include "platform/text/Encoding.h"

namespace qm::cli {

host::HRESULT ConsoleApplication::PrintToOutputWindow(std::u16string_view text) {
    // Converted before the lock is taken, so the mutex is held only for the write.
    std::string line = platform::Utf16ToUtf8(text);
    std::lock_guard guard(mutex_);
    out_ << line << '\n';
    return out_ ? platform::S_OK : platform::E_FAIL;
}

host::HRESULT ConsoleApplication::PrintLinesToOutputWindow(std::string_view lines) {
    std::lock_guard guard(mutex_);
    out_.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    // Counts line breaks: "a\nb\n" adds 2, "a\nb" adds 1.
    blockLines_ += static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n'));
    return out_ ? platform::S_OK : platform::E_FAIL;
}

}  // namespace qm::cli
