#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/Window.h"

namespace qm::addin {

// The IDE's add-in list below HKEY_CURRENT_USER.
inline constexpr char kIdeAddInsKey[] = "Software\\Microsoft\\DevStudio\\6.0\\AddIns";

// The IDE's top-level window: from the calling thread's active window up
// the parent chain to the window just below the desktop; dead when none.
platform::HWND FindIdeTopLevelWindow();

// Windows of the IDE that its object model does not offer, and the add-ins
// registered with it; each found on first use and kept for the object's
// life (one command), so a layout change between commands is seen.
class IdeWindows {
public:
    static constexpr int kFirstDockBarId = 1000;
    static constexpr int kLastDockBarId = 1003;
    static constexpr int kOutputFrameId = 0x7200;  // 29184
    static constexpr int kTabStripId = 0xEA00;     // 59904

    platform::HWND MainWindow();
    // The Output window's tab strip, or a dead handle.
    platform::HWND OutputTabStrip();
    const std::vector<std::string>& InstalledAddIns();
    const std::vector<std::string>& EnabledAddIns();

private:
    std::optional<platform::HWND> main_;
    std::optional<platform::HWND> tabStrip_;
    std::vector<std::string> installed_;
    std::vector<std::string> enabled_;
};

}  // namespace qm::addin
