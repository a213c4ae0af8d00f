#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowState.h"

namespace qm::platform {

class Window;
class MessageQueue;

// Refers to a window without keeping it alive, as a window handle does:
// once the window is gone the handle is dead and messages to it fail. It
// also knows the window's thread and queue, so a message can be posted from
// any thread without ever holding the window: a thread that briefly owned
// it could otherwise be the one left to destroy it.
class HWND {
public:
    HWND() = default;
    HWND(const std::shared_ptr<Window>& window);  // NOLINT: handles convert

    std::shared_ptr<Window> Lock() const { return window_.lock(); }
    bool IsWindow() const { return !window_.expired(); }
    explicit operator bool() const { return IsWindow(); }
    friend bool operator==(const HWND& a, const HWND& b) {
        return !a.window_.owner_before(b.window_) && !b.window_.owner_before(a.window_);
    }

    // The queue of the thread that made the window (none for an empty
    // handle or once that thread's queue is gone).
    std::shared_ptr<MessageQueue> Queue() const { return queue_.lock(); }
    std::thread::id OwnerThread() const { return ownerThread_; }

private:
    std::weak_ptr<Window> window_;
    std::weak_ptr<MessageQueue> queue_;
    std::thread::id ownerThread_;
};

// A window: id, class name, text, parent and children, and the message
// queue of the thread that created it. A parent owns its children; the
// creator owns a top-level window. Subclasses handle messages in WindowProc.
class Window : public std::enable_shared_from_this<Window> {
public:
    Window(std::string className, int id, std::string text);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Makes a window of type T and, when `parent` is alive, adds it to the
    // parent's children.
    template <typename T, typename... Args>
    static std::shared_ptr<T> Create(HWND parent, Args&&... args) {
        auto window = std::make_shared<T>(std::forward<Args>(args)...);
        window->Attach(parent);
        return window;
    }

    HWND Handle() { return HWND(shared_from_this()); }
    int Id() const { return id_; }
    const std::string& ClassName() const { return className_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Fixed at creation, so any thread may read it.
    HWND Parent() const { return parent_; }
    const std::vector<std::shared_ptr<Window>>& Children() const { return children_; }
    // The first direct child with `id` (GetDlgItem), or a dead handle.
    HWND FindChild(int id) const;
    // Visibility of this window alone (IsWindowVisible asks the parents
    // too); any thread may read it.
    bool Visible() const { return (state_.style.load() & WS_VISIBLE) != 0; }
    void SetVisible(bool visible) {
        if (visible) {
            state_.style.fetch_or(WS_VISIBLE);
        } else {
            state_.style.fetch_and(~WS_VISIBLE);
        }
    }

    std::thread::id OwnerThread() const { return ownerThread_; }
    const std::shared_ptr<MessageQueue>& Queue() const { return queue_; }

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Sends WM_DESTROY to the window and its children and detaches it from
    // its parent; the object goes when its last owner lets go of it.
    void Destroy();

    // Styles, rectangle, font (Geometry.h reads and changes them).
    WindowState& State() { return state_; }
    const WindowState& State() const { return state_; }
    // Adds a window made elsewhere (a template's control) as the last child.
    void AddChild(const std::shared_ptr<Window>& child) { child->Attach(Handle()); }

private:
    void Attach(HWND parent);

    std::string className_;
    int id_;
    std::string text_;
    HWND parent_;
    std::vector<std::shared_ptr<Window>> children_;
    std::thread::id ownerThread_;
    std::shared_ptr<MessageQueue> queue_;
    bool destroyed_ = false;
    WindowState state_;
};

HWND GetParent(HWND window);
HWND GetDlgItem(HWND window, int id);

// Calls the window procedure and returns its result. From another thread
// the call waits until the owning thread pumps the message; 0 when the
// window is gone or its thread has ended.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// As SendMessage on the owning thread; from any other thread it is queued
// and the caller does not wait.
bool SendNotifyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message to the owning thread; safe from any thread, and never
// keeps the window alive: a message to a window that is gone by the time
// it is pumped is dropped. False when the window is gone or its thread has
// ended.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace qm::platform
