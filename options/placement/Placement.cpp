/*
 * Restores a window to the rectangle kept in its settings section and records its present one
 * there. Both directions use left, top, right and bottom, and width and height are derived from
 * them.
 */
#include "options/placement/Placement.h"

#include "platform/win/Geometry.h"

namespace qm::options {

namespace {
bool OnSomeScreen(const platform::RECT& rect) {
    for (const auto& screen : platform::GetScreens()) {
        if (platform::IntersectsRect(rect, screen)) {
            return true;
        }
    }
    return false;
}
}  // namespace

void ApplyPlacement(SettingsSection& section, platform::HWND window) {
    using namespace platform;
    const SavedRect& saved = section.Placement();
    const RECT rect{saved.left, saved.top, saved.right, saved.bottom};
    const UINT keep = SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE;
    if (!OnSomeScreen(rect)) {
        // With no screen reported the window goes to 0,0.
        RECT screen = GetScreens().empty() ? RECT{} : GetScreens().front();
        SetWindowPos(window, HWND(), screen.left, screen.top, 0, 0, keep | SWP_NOSIZE);
        return;
    }
    // Position and size are set by separate calls because the size may be left alone; SWP_NOSIZE
    // and SWP_NOMOVE make each call ignore the zeros it passes.
    SetWindowPos(window, HWND(), rect.left, rect.top, 0, 0, keep | SWP_NOSIZE);
    if (rect.Width() != 0 || rect.Height() != 0) {
        SetWindowPos(window, HWND(), 0, 0, rect.Width(), rect.Height(), keep | SWP_NOMOVE);
    }
}

void CapturePlacement(SettingsSection& section, platform::HWND window) {
    platform::RECT rect;
    // If the rectangle can't be read, the section keeps its earlier placement.
    if (platform::GetWindowRect(window, rect)) {
        section.SetPlacement(SavedRect{rect.left, rect.top, rect.right, rect.bottom});
    }
}

}  // namespace qm::options
