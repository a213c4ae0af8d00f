/*
 * Implements window lifetime and message delivery. Attach links a new window to its parent and
 * announces it to the backend; Destroy undoes this from the top down. Messages run directly in
 * WindowProc on the owning thread, while those from other threads go through that thread's queue,
 * with a reply object when the sender has to wait.
 */
#include "platform/win/Window.h"

#include <algorithm>

#include "platform/win/MessageQueue.h"
#include "platform/win/WindowBackend.h"

namespace qm::platform {

HWND::HWND(const std::shared_ptr<Window>& window) : window_(window) {
    if (window) {
        queue_ = window->Queue();
        ownerThread_ = window->OwnerThread();
    }
}

Window::Window(std::string className, int id, std::string text)
    : className_(std::move(className)),
      id_(id),
      text_(std::move(text)),
      ownerThread_(std::this_thread::get_id()),
      queue_(MessageQueue::ForCurrentThread()) {}

Window::~Window() = default;

// This cannot happen in the constructor, because shared_from_this needs an existing shared owner.
// The backend is told last, so it finds the window already among its parent's children.
void Window::Attach(HWND parent) {
    parent_ = parent;
    if (auto owner = parent.Lock()) {
        owner->children_.push_back(shared_from_this());
    }
    if (auto backend = GetWindowBackend()) {
        backend->WindowCreated(*this);
    }
}

HWND Window::FindChild(int id) const {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [id](const auto& child) { return child->Id() == id; });
    return it == children_.end() ? HWND() : HWND(*it);
}

LRESULT Window::WindowProc(UINT, WPARAM, LPARAM) {
    return 0;
}

void Window::Destroy() {
    if (destroyed_) {
        return;
    }
    // Set before WM_DESTROY goes out, so a handler that calls Destroy again returns at once.
    destroyed_ = true;
    auto self = shared_from_this();  // the parent may hold the last reference
    WindowProc(WM_DESTROY, 0, 0);
    // Each child's Destroy erases itself from its parent's list, which would upset a loop over
    // that list. Moving the list out first leaves those erasures nothing to touch.
    auto children = std::move(children_);
    children_.clear();
    for (auto& child : children) {
        child->Destroy();
    }
    if (auto owner = parent_.Lock()) {
        auto& siblings = owner->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    }
    if (auto backend = GetWindowBackend()) {
        backend->WindowDestroyed(*this);
    }
}

HWND GetParent(HWND window) {
    auto target = window.Lock();
    return target ? target->Parent() : HWND();
}

HWND GetDlgItem(HWND window, int id) {
    auto target = window.Lock();
    return target ? target->FindChild(id) : HWND();
}

// Off the owning thread nothing here takes hold of the window: the message
// carries the weak handle and goes to the queue the handle names.
namespace {
bool OnOwnerThread(const HWND& window) {
    return window.OwnerThread() == std::this_thread::get_id();
}

bool Queue(const HWND& window, Message message) {
    auto queue = window.Queue();
    return queue && window.IsWindow() && queue->Post(std::move(message));
}
}  // namespace

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (OnOwnerThread(window)) {
        // Holding the window here lets a handler destroy it without freeing the object under the
        // running call.
        auto target = window.Lock();
        return target ? target->WindowProc(message, wParam, lParam) : 0;
    }
    // Waiting is possible only off the owning thread; on it, the caller would wait for a message
    // that it alone could pump.
    auto reply = std::make_shared<SentReply>();
    if (!Queue(window, Message{window, message, wParam, lParam, reply})) {
        return 0;
    }
    return reply->Wait();
}

bool SendNotifyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (OnOwnerThread(window)) {
        auto target = window.Lock();
        if (!target) {
            return false;
        }
        target->WindowProc(message, wParam, lParam);
        return true;
    }
    return Queue(window, Message{window, message, wParam, lParam, nullptr});
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Queued even on the owning thread, so the handler never runs inside this call.
    return Queue(window, Message{window, message, wParam, lParam, nullptr});
}

}  // namespace qm::platform
