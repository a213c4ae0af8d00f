/*
 * Sets a window's own visible flag, and tells whether it really shows by walking up through its
 * parents.
 */
#include "platform/win/Geometry.h"

namespace qm::platform {

bool ShowWindow(HWND handle, int command) {
    auto window = handle.Lock();
    if (!window) {
        return false;
    }
    bool was = window->Visible();
    window->SetVisible(command != SW_HIDE);
    return was;
}

bool IsWindowVisible(HWND handle) {
    // One hidden ancestor is enough to hide the window.
    for (auto window = handle.Lock(); window; window = window->Parent().Lock()) {
        if (!window->Visible()) {
            return false;
        }
    }
    return static_cast<bool>(handle);
}

}  // namespace qm::platform
