#pragma once

#include "platform/win/Messages.h"

namespace qm::host {

// The add-in posts it to the IDE's main window once for every View that
// returned S_OK, when its listing has ended (printed, given up or stopped),
// with the wait thread's result as wParam (0: all printed). A window that
// does not know it ignores it; a host that waits for the listing (the
// command line) pumps its queue until it comes.
inline constexpr platform::UINT kViewEndedMessage = platform::WM_USER + 0x0151;

}  // namespace qm::host
