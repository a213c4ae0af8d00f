/*
 * Finds the IDE's main window and the tab strip of its output window, and reads from the registry
 * which add-ins are installed and enabled. Results are kept in the object after the first lookup,
 * so later changes in the IDE or the registry are not seen.
 */
#include "addin/IdeWindows.h"

#include <vector>

#include "platform/registry/Registry.h"
#include "platform/win/ActiveWindow.h"

namespace qm::addin {

using namespace platform;

namespace {
constexpr DWORD kMaxText = 8192;
}

HWND FindIdeTopLevelWindow() {
    return GetTopLevelWindow(GetActiveWindow());
}

HWND IdeWindows::MainWindow() {
    if (!main_) {
        main_ = FindIdeTopLevelWindow();
    }
    return *main_;
}

// Tries the dock bars from first to last until one holds the output frame, which sits inside a
// window of the same id. A failed search is kept too, as a null window.
HWND IdeWindows::OutputTabStrip() {
    if (tabStrip_) {
        return *tabStrip_;
    }
    HWND main = MainWindow();
    HWND frame;
    for (int dock = kFirstDockBarId; dock <= kLastDockBarId && !frame.IsWindow(); ++dock) {
        frame = GetDlgItem(GetDlgItem(GetDlgItem(main, dock), kOutputFrameId), kOutputFrameId);
    }
    tabStrip_ = frame.IsWindow() ? GetDlgItem(frame, kTabStripId) : HWND();
    return *tabStrip_;
}

// One pass fills both lists. While the installed list is empty, each call reads the registry
// again.
const std::vector<std::string>& IdeWindows::InstalledAddIns() {
    if (!installed_.empty()) {
        return installed_;
    }
    RegKey list;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kIdeAddInsKey, 0, KEY_READ, list.Put()) != ERROR_SUCCESS) {
        return installed_;
    }
    std::vector<char> name(kMaxText);
    std::vector<BYTE> value(kMaxText);
    for (DWORD index = 0;; ++index) {
        // The size goes in as the buffer's capacity and comes back as the name's length, so it has
        // to be set anew for each key.
        DWORD nameSize = kMaxText;
        if (RegEnumKeyEx(list.Get(), index, name.data(), &nameSize) != ERROR_SUCCESS) {
            break;
        }
        std::string addIn(name.data(), nameSize);
        installed_.push_back(addIn);
        RegKey key;
        std::string path = std::string(kIdeAddInsKey) + "\\" + addIn;
        DWORD valueSize = kMaxText;
        DWORD type = 0;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Put()) !=
                ERROR_SUCCESS ||
            RegQueryValueEx(key.Get(), nullptr, &type, value.data(), &valueSize) != ERROR_SUCCESS) {
            break;
        }
        // The key's default value decides: a text starting with "1" means enabled.
        if (valueSize > 0 && value[0] == '1') {
            enabled_.push_back(addIn);
        }
    }
    return installed_;
}

const std::vector<std::string>& IdeWindows::EnabledAddIns() {
    if (enabled_.empty()) {
        InstalledAddIns();
    }
    return enabled_;
}

}  // namespace qm::addin
