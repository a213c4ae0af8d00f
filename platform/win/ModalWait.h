#pragma once

#include <chrono>
#include <functional>

namespace qm::platform {

// `ended(ms)` blocks for up to `ms` and says whether what is waited for is
// over (a worker thread has ended).
using WaitStep = std::function<bool(std::chrono::milliseconds)>;

// Waits as a modal loop does, until `ended` or `limit` has passed; true
// when it ended in time. On the thread a window backend shows the windows
// of, the desktop goes on meanwhile (its windows repaint, and message boxes
// other threads ask for are shown and wait for the user's answer) while
// the user cannot act on the windows below; elsewhere, and headless, it
// only blocks.
bool ModalWait(const WaitStep& ended, std::chrono::milliseconds limit);

}  // namespace qm::platform
