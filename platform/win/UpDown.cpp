/*
 * Keeps a position within a range and, with UDS_SETBUDDYINT and a live buddy, mirrors it as text
 * in that window. The buddy's text then takes precedence when reading, so a number typed there
 * becomes the starting point of the next spin.
 */
#include "platform/win/UpDown.h"

#include <algorithm>
#include <cstdlib>

#include "platform/win/Geometry.h"
#include "platform/win/Styles.h"

namespace qm::platform {

UpDown::UpDown(int id, DWORD style) : Control(kClassName, id, "", style) {}

int UpDown::Clamp(int position) const {
    // std::clamp needs ordered bounds, and the range may be given reversed: with low 10 and high
    // 0, position 15 becomes 10.
    return std::clamp(position, std::min(low_, high_), std::max(low_, high_));
}

void UpDown::SetRange32(int low, int high) {
    low_ = low;
    high_ = high;
    position_ = Clamp(position_);
}

int UpDown::SetPos(int position) {
    int previous = position_;
    position_ = Clamp(position);
    if ((State().style & UDS_SETBUDDYINT) != 0 && buddy_) {
        SetWindowText(buddy_, std::to_string(position_));
    }
    return previous;
}

int UpDown::GetPos() const {
    if ((State().style & UDS_SETBUDDYINT) != 0 && buddy_) {
        // Text that does not start with a number reads as 0 before clamping; "250" in a range of 0
        // to 100 reads as 100.
        return Clamp(std::atoi(GetWindowText(buddy_).c_str()));
    }
    return position_;
}

bool UpDown::UserSpin(int delta) {
    if (!UserCanAct()) {
        return false;
    }
    NMUPDOWN change;
    change.iPos = GetPos();
    change.iDelta = delta;
    // A nonzero reply vetoes the step. Both fields are read again afterwards, so a handler's
    // changes to them count.
    if (NotifyParent(change.hdr, UDN_DELTAPOS) == 0) {
        SetPos(change.iPos + change.iDelta);
    }
    return true;
}

}  // namespace qm::platform
