/*
 * Looks up the help viewer's entry point on first request or when LoadContextHelp runs, keeps it
 * with the popup menu under one mutex, and turns help ids into viewer calls.
 */
#include "help/ContextHelp.h"

#include <mutex>

#include "help/HelpFilePath.h"
#include "platform/help/HtmlHelp.h"

namespace qm::help {

namespace {
std::mutex stateMutex;
bool loaded = false;
platform::HtmlHelpProc entry = nullptr;
platform::HMENU whatsThis;

// The caller holds stateMutex.
void LoadLocked() {
    entry = platform::FindHelpEntryPoint(platform::kHtmlHelpModule, platform::kHtmlHelpOrdinal);
    whatsThis = nullptr;
    if (entry != nullptr) {
        whatsThis = platform::CreatePopupMenu();
        platform::HMENU popup = platform::CreatePopupMenu();
        platform::AppendMenu(popup, platform::MF_STRING, kWhatsThisCommand, "&What's This?");
        // The popup hangs as item 0 of an outer menu, because the context menu handler fetches it
        // with GetSubMenu at index 0.
        whatsThis->Append(platform::Menu::Item{0, "", platform::MF_POPUP, popup});
    }
    // Set even when no entry point was found, so that a failed lookup is not repeated on each
    // request.
    loaded = true;
}
}  // namespace

void LoadContextHelp() {
    std::lock_guard guard(stateMutex);
    LoadLocked();
}

platform::HtmlHelpProc HtmlHelpEntry() {
    std::lock_guard guard(stateMutex);
    if (!loaded) {
        LoadLocked();
    }
    return entry;
}

platform::HMENU WhatsThisMenu() {
    std::lock_guard guard(stateMutex);
    if (!loaded) {
        LoadLocked();
    }
    return whatsThis;
}

void ShowHelp(platform::HWND window, platform::UINT control, HelpId help) {
    platform::HtmlHelpProc html = HtmlHelpEntry();
    if (html == nullptr) {
        return;
    }
    if (control != 0 && help < 0x20000000u) {
        const std::string path = HelpFilePath();
        if (!path.empty()) {
            // Control 5 with help id 100 gives {5, 100, 0}; the 0 ends the table.
            const platform::DWORD ids[] = {control, help, 0};
            html(window, (path + kPopupFileSuffix).c_str(), platform::HH_TP_HELP_WM_HELP,
                 reinterpret_cast<std::uintptr_t>(ids));
        }
        return;
    }
    std::string file = HelpFilePath();
    // 0x20000010 gets the window suffix and 0x30000000 does not.
    if (!file.empty() && help >= 0x20000000u && help <= 0x2FFFFFFFu) {
        file += kPopupWindowType;
    }
    html(window, file.c_str(), platform::HH_HELP_CONTEXT, help);
}

}  // namespace qm::help
