#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/win/ModalWait.h"

namespace qm::platform {

class Window;
class MessageQueue;
struct ModalRequest;

// What shows the window model, if anything. The model tells it when a window
// comes or goes and when something becomes modal that no hook answers; the
// backend reads everything else from the model itself. Without one the
// model is headless: nothing is shown and modal requests get their default.
// One per process, chosen at start-up before any window exists.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // On the window's thread, as it joins its parent (or the desktop).
    virtual void WindowCreated(Window& /*window*/) {}
    // On the window's thread, after its WM_DESTROY and its children's.
    virtual void WindowDestroyed(Window& /*window*/) {}
    // Shows the request for real and leaves the result in its answer (a
    // dialog or sheet: runs until it has ended); false when it does not
    // show this kind, so the model keeps its default.
    virtual bool RunModal(ModalRequest& /*request*/) { return false; }
    // ModalWait on this thread: the wait's result, or none when the backend
    // runs no loop here (the wait then only blocks).
    virtual std::optional<bool> WaitModally(const WaitStep& /*ended*/,
                                            std::chrono::milliseconds /*limit*/) {
        return std::nullopt;
    }
    // A message was posted to `queue`; any thread.
    virtual void MessagePosted(MessageQueue& /*queue*/) {}
    // The desktop's clipboard; false when the backend has none.
    virtual bool SetClipboard(const std::string& /*text*/) { return false; }
    virtual bool GetClipboard(std::string& /*text*/) { return false; }
};

// Returns the backend it replaces; null means headless.
std::shared_ptr<WindowBackend> SetWindowBackend(std::shared_ptr<WindowBackend> backend);
std::shared_ptr<WindowBackend> GetWindowBackend();

}  // namespace qm::platform
