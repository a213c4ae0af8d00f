/*
 * Holds the process's current window backend behind a mutex. Callers get a shared pointer, so a
 * backend stays alive while in use even if another replaces it.
 */
#include "platform/win/WindowBackend.h"

#include <mutex>

namespace qm::platform {

namespace {
std::mutex backendMutex;
std::shared_ptr<WindowBackend> currentBackend;
}  // namespace

std::shared_ptr<WindowBackend> SetWindowBackend(std::shared_ptr<WindowBackend> backend) {
    std::lock_guard guard(backendMutex);
    // The swap leaves the previous backend in the parameter, ready to return.
    std::swap(currentBackend, backend);
    return backend;
}

std::shared_ptr<WindowBackend> GetWindowBackend() {
    std::lock_guard guard(backendMutex);
    return currentBackend;
}

}  // namespace qm::platform
