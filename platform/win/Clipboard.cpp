#include "platform/win/Clipboard.h"

#include <mutex>

namespace qm::platform {

namespace {
std::mutex clipboardMutex;
std::string clipboard;
}  // namespace

void SetClipboardText(const std::string& text) {
    std::lock_guard guard(clipboardMutex);
    clipboard = text;
}

std::string GetClipboardText() {
    std::lock_guard guard(clipboardMutex);
    return clipboard;
}

}  // namespace qm::platform
