#pragma once

#include <atomic>
#include <memory>

#include "platform/win/Font.h"
#include "platform/win/WinTypes.h"

namespace qm::platform {

// What every window shows besides its text: styles, where it is, whether it
// is enabled and visible, whether it redraws, and its font. The rectangle of
// a child is in its parent's client coordinates, of a top-level window in
// screen coordinates. Read and changed through the functions of Geometry.h.
// The styles are atomic because any thread may show, hide or ask about a
// window, as on the system this stands in for; the rest is the owner
// thread's.
struct WindowState {
    std::atomic<DWORD> style = 0;
    std::atomic<DWORD> exStyle = 0;
    RECT rect;
    bool redraw = true;
    HFONT font;
};

}  // namespace qm::platform
