#pragma once

#include "platform/win/Control.h"

namespace qm::platform {

// UDN_DELTAPOS's record.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

// An up-down (spin) control with a range, a position and a buddy window
// whose text shows the position (UDS_SETBUDDYINT).
class UpDown : public Control {
public:
    static constexpr const char* kClassName = "msctls_updown32";

    UpDown(int id, DWORD style);

    void SetBuddy(HWND buddy) { buddy_ = buddy; }
    HWND GetBuddy() const { return buddy_; }
    void SetRange32(int low, int high);
    int Low() const { return low_; }
    int High() const { return high_; }
    // Clamped to the range; shown in the buddy.
    int SetPos(int position);
    // With a buddy integer, the number in the buddy's text.
    int GetPos() const;

    // The user presses an arrow `delta` times (negative: down): UDN_DELTAPOS.
    bool UserSpin(int delta);

private:
    int Clamp(int position) const;

    HWND buddy_;
    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
};

}  // namespace qm::platform
