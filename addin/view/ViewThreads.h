#pragma once

#include <cstdint>
#include <stop_token>

#include "addin/view/ViewState.h"
#include "host/api/ViewEndedMessage.h"

namespace qm::addin {

// The View command's wait thread: waits for the parse at most the parse
// time, then prints through the output job and waits for it. 0 when the
// job printed everything, -1 (as unsigned) when it gave up or was stopped.
std::uint32_t OutputWaitThread(ViewState& state, const ViewRequest& request,
                               const std::stop_token& stop);

// The watchdog: gives the wait thread the show time; when that passes it
// stops the wait and the parse and discards the database. -1 when there
// was no wait thread to watch, else 0.
std::uint32_t OutputWatchdogThread(ViewState& state, const ViewRequest& request,
                                   const std::stop_token& stop);

inline constexpr std::uint32_t kGaveUp = static_cast<std::uint32_t>(-1);

}  // namespace qm::addin
