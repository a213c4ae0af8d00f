/*
 * Works out where a popup opens beside a toolbar, and which window lies under a screen point.
 */
#include "addin/view/PopupPlacement.h"

#include "platform/win/Geometry.h"

namespace qm::addin {

using namespace platform;

POINT PopupOrigin(const RECT& bar) {
    // A square bar counts as tall. A wide bar from (100, 20) to (400, 50) gives (100, 50); a tall
    // one from (0, 50) to (30, 450) gives (30, 50).
    const bool wide = bar.Width() > bar.Height();
    POINT at;
    if (bar.left > 0) {
        at.x = bar.left;
    } else {
        at.x = wide ? 0 : bar.right;
    }
    at.y = wide ? bar.bottom : bar.top;
    return at;
}

namespace {

bool Holds(const HWND& window, POINT point) {
    RECT rect;
    // Right and bottom edges are outside, so adjoining windows never share a point.
    return IsWindowVisible(window) && GetWindowRect(window, rect) && point.x >= rect.left &&
           point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

HWND WindowUnderPoint(const HWND& root, POINT point) {
    auto window = root.Lock();
    if (!window) {
        return HWND();
    }
    // The last child is on top, as the last window made is.
    const auto& children = window->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Children are searched before root itself is tested, so one that reaches beyond its
        // parent is still found.
        HWND found = WindowUnderPoint(HWND(*it), point);
        if (found) {
            return found;
        }
    }
    return Holds(root, point) ? root : HWND();
}

}  // namespace qm::addin
