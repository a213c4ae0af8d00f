/*
 * Hands text to the window backend when there is one and it accepts the call, and otherwise falls
 * back to a string shared by the whole process, which is only touched under its mutex.
 */
#include "platform/win/Clipboard.h"

#include <mutex>

#include "platform/win/WindowBackend.h"

namespace qm::platform {

namespace {
std::mutex clipboardMutex;
std::string clipboard;
}  // namespace

void SetClipboardText(const std::string& text) {
    if (auto backend = GetWindowBackend(); backend && backend->SetClipboard(text)) {
        return;
    }
    std::lock_guard guard(clipboardMutex);
    clipboard = text;
}

std::string GetClipboardText() {
    std::string desktop;
    if (auto backend = GetWindowBackend(); backend && backend->GetClipboard(desktop)) {
        return desktop;
    }
    std::lock_guard guard(clipboardMutex);
    return clipboard;
}

}  // namespace qm::platform
