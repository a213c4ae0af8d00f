/*
 * Offers the wait to the window backend first; without one, or when it returns no value, blocks in
 * `ended`.
 */
#include "platform/win/ModalWait.h"

#include "platform/win/WindowBackend.h"

namespace qm::platform {

bool ModalWait(const WaitStep& ended, std::chrono::milliseconds limit) {
    if (auto backend = GetWindowBackend()) {
        if (std::optional<bool> waited = backend->WaitModally(ended, limit)) {
            return *waited;
        }
    }
    return ended(limit);
}

}  // namespace qm::platform
