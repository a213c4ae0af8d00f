/*
 * Keeps a range and a position for a progress bar and changes them only through window messages. A
 * message that changes either returns the former value and clamps the position again; unknown
 * messages go on to the base window.
 */
#include "platform/win/ProgressBar.h"

#include <algorithm>
#include <cstdint>

namespace qm::platform {

namespace {
// The previous range in the packed 16-bit form the range messages return.
LRESULT PackRange(int low, int high) {
    // The mask keeps a negative low out of the high word: -1 and 100 pack to 0x0064FFFF.
    auto word = [](int value) { return static_cast<std::uint32_t>(value) & 0xFFFFu; };
    return static_cast<LRESULT>(word(low) | (word(high) << 16));
}
}  // namespace

ProgressBar::ProgressBar(int id) : Window(kClassName, id, "") {}

int ProgressBar::Clamp(int position) const {
    // std::clamp needs low <= high, so a reversed range leaves the position as it is.
    return low_ <= high_ ? std::clamp(position, low_, high_) : position;
}

LRESULT ProgressBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case PBM_SETRANGE32: {
            LRESULT previous = PackRange(low_, high_);
            low_ = static_cast<int>(wParam);
            high_ = static_cast<int>(lParam);
            position_ = Clamp(position_);
            return previous;
        }
        case PBM_SETRANGE: {
            LRESULT previous = PackRange(low_, high_);
            // Both limits come unsigned in one parameter, low word first: 0x00640000 means 0 to
            // 100.
            low_ = static_cast<int>(lParam & 0xFFFF);
            high_ = static_cast<int>((lParam >> 16) & 0xFFFF);
            position_ = Clamp(position_);
            return previous;
        }
        case PBM_SETPOS: {
            int previous = position_;
            position_ = Clamp(static_cast<int>(wParam));
            return previous;
        }
        case PBM_DELTAPOS: {
            int previous = position_;
            // The cast turns a wrapped WPARAM back into a negative step. In the range 0 to 100, a
            // step of 10 from 95 stops at 100 and returns 95.
            position_ = Clamp(position_ + static_cast<int>(wParam));
            return previous;
        }
        case PBM_GETRANGE:
            return wParam ? low_ : high_;
        case PBM_GETPOS:
            return position_;
        default:
            return Window::WindowProc(message, wParam, lParam);
    }
}

}  // namespace qm::platform
