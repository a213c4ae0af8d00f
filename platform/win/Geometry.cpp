#include "platform/win/Geometry.h"

#include <mutex>

#include "platform/win/Control.h"
#include "platform/win/Styles.h"

namespace qm::platform {

bool IntersectsRect(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

namespace {

constexpr int kCaptionHeight = 18;

std::mutex screenMutex;
std::vector<RECT> screens{RECT{0, 0, 1280, 1024}};
POINT cursor;
HWND lockedWindow;
thread_local HWND focusWindow;

bool IsTopLevel(const Window& window) {
    return (window.State().style & WS_CHILD) == 0;
}

// The screen position of the parent's client origin.
POINT ParentOrigin(const Window& window) {
    POINT origin;
    if (!IsTopLevel(window)) {
        ClientToScreen(window.Parent(), origin);
    }
    return origin;
}

SIZE ClientSize(const Window& window) {
    const RECT& r = window.State().rect;
    RECT inset = IsTopLevel(window) ? NonClientInsets(window.State().style) : RECT{};
    return SIZE{r.Width() - inset.left - inset.right, r.Height() - inset.top - inset.bottom};
}

bool Place(HWND handle, int x, int y, int cx, int cy, UINT flags) {
    auto window = handle.Lock();
    if (!window) {
        return false;
    }
    RECT& rect = window->State().rect;
    const SIZE before = ClientSize(*window);
    const POINT from{rect.left, rect.top};
    if ((flags & SWP_NOMOVE) == 0) {
        rect = RECT{x, y, x + rect.Width(), y + rect.Height()};
    }
    if ((flags & SWP_NOSIZE) == 0) {
        rect.right = rect.left + cx;
        rect.bottom = rect.top + cy;
    }
    const SIZE after = ClientSize(*window);
    if (rect.left != from.x || rect.top != from.y) {
        SendMessage(handle, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    }
    if (after != before) {
        SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(after.cx, after.cy));
    }
    return true;
}

}  // namespace

RECT NonClientInsets(DWORD style) {
    int frame = (style & WS_THICKFRAME) ? 4 : ((style & (WS_CAPTION | WS_BORDER)) ? 1 : 0);
    int caption = (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
    return RECT{frame, frame + caption, frame, frame};
}

bool GetWindowRect(HWND handle, RECT& rect) {
    auto window = handle.Lock();
    if (!window) {
        return false;
    }
    POINT origin = ParentOrigin(*window);
    const RECT& r = window->State().rect;
    rect = RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
    return true;
}

bool GetClientRect(HWND handle, RECT& rect) {
    auto window = handle.Lock();
    if (!window) {
        return false;
    }
    SIZE size = ClientSize(*window);
    rect = RECT{0, 0, size.cx, size.cy};
    return true;
}

bool ClientToScreen(HWND handle, POINT& point) {
    RECT outer;
    auto window = handle.Lock();
    if (!window || !GetWindowRect(handle, outer)) {
        return false;
    }
    RECT inset = IsTopLevel(*window) ? NonClientInsets(window->State().style) : RECT{};
    point.x += outer.left + inset.left;
    point.y += outer.top + inset.top;
    return true;
}

bool ScreenToClient(HWND handle, POINT& point) {
    POINT origin;
    if (!ClientToScreen(handle, origin)) {
        return false;
    }
    point.x -= origin.x;
    point.y -= origin.y;
    return true;
}

bool ScreenToClient(HWND handle, RECT& rect) {
    POINT origin;
    if (!ClientToScreen(handle, origin)) {
        return false;
    }
    rect = RECT{rect.left - origin.x, rect.top - origin.y, rect.right - origin.x,
                rect.bottom - origin.y};
    return true;
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool) {
    return Place(window, x, y, width, height, 0);
}

bool SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags) {
    return Place(window, x, y, cx, cy, flags);
}

struct DeferredMoves {
    struct Move {
        HWND window;
        int x, y, cx, cy;
        UINT flags;
    };
    std::vector<Move> moves;
};

HDWP BeginDeferWindowPos(int expected) {
    auto batch = std::make_shared<DeferredMoves>();
    batch->moves.reserve(expected > 0 ? static_cast<std::size_t>(expected) : 0);
    return batch;
}

HDWP DeferWindowPos(HDWP batch, HWND window, HWND, int x, int y, int cx, int cy, UINT flags) {
    if (!batch || !window) {
        return nullptr;
    }
    batch->moves.push_back(DeferredMoves::Move{window, x, y, cx, cy, flags});
    return batch;
}

bool EndDeferWindowPos(HDWP batch) {
    if (!batch) {
        return false;
    }
    auto moves = std::move(batch->moves);
    batch->moves.clear();
    bool all = true;
    for (const auto& move : moves) {
        all = Place(move.window, move.x, move.y, move.cx, move.cy, move.flags) && all;
    }
    return all;
}

bool EnableWindow(HWND handle, bool enable) {
    auto window = handle.Lock();
    if (!window) {
        return false;
    }
    std::atomic<DWORD>& style = window->State().style;
    const DWORD before = enable ? style.fetch_and(~WS_DISABLED) : style.fetch_or(WS_DISABLED);
    return (before & WS_DISABLED) != 0;
}

bool IsWindowEnabled(HWND handle) {
    auto window = handle.Lock();
    return window && (window->State().style & WS_DISABLED) == 0;
}

bool ShowWindow(HWND handle, int command) {
    auto window = handle.Lock();
    if (!window) {
        return false;
    }
    bool wasVisible = window->Visible();
    window->SetVisible(command != SW_HIDE);
    return wasVisible;
}

bool IsWindowVisible(HWND handle) {
    for (auto window = handle.Lock(); window; window = window->Parent().Lock()) {
        if ((window->State().style & WS_VISIBLE) == 0) {
            return false;
        }
    }
    return static_cast<bool>(handle);
}

DWORD GetWindowLong(HWND handle, int index) {
    auto window = handle.Lock();
    if (!window) {
        return 0;
    }
    return index == GWL_EXSTYLE ? window->State().exStyle : window->State().style;
}

DWORD SetWindowLong(HWND handle, int index, DWORD value) {
    auto window = handle.Lock();
    if (!window) {
        return 0;
    }
    std::atomic<DWORD>& field =
        index == GWL_EXSTYLE ? window->State().exStyle : window->State().style;
    return field.exchange(value);
}

bool SetWindowText(HWND handle, const std::string& text) {
    auto window = handle.Lock();
    if (!window) {
        return false;
    }
    if (auto* control = dynamic_cast<Control*>(window.get())) {
        control->SetControlText(text);
    } else {
        window->SetText(text);
    }
    return true;
}

std::string GetWindowText(HWND handle) {
    auto window = handle.Lock();
    return window ? window->Text() : std::string();
}

void SetFont(HWND handle, HFONT font, bool) {
    if (auto window = handle.Lock()) {
        window->State().font = std::move(font);
    }
}

HFONT GetFont(HWND handle) {
    auto window = handle.Lock();
    return window ? window->State().font : nullptr;
}

void SetRedraw(HWND handle, bool redraw) {
    if (auto window = handle.Lock()) {
        window->State().redraw = redraw;
    }
}

bool IsRedrawOn(HWND handle) {
    auto window = handle.Lock();
    std::lock_guard guard(screenMutex);
    return window && window->State().redraw && !(lockedWindow == handle);
}

bool LockWindowUpdate(HWND handle) {
    std::lock_guard guard(screenMutex);
    if (handle && lockedWindow) {
        return false;
    }
    lockedWindow = handle;
    return true;
}

HWND LockedWindow() {
    std::lock_guard guard(screenMutex);
    return lockedWindow;
}

HWND SetFocus(HWND window) {
    HWND previous = focusWindow;
    focusWindow = window;
    return previous;
}

HWND GetFocus() {
    return focusWindow;
}

void SetScreens(std::vector<RECT> list) {
    std::lock_guard guard(screenMutex);
    screens = std::move(list);
}

std::vector<RECT> GetScreens() {
    std::lock_guard guard(screenMutex);
    return screens;
}

int GetSystemMetrics(int index) {
    std::lock_guard guard(screenMutex);
    if (screens.empty()) {
        return 0;
    }
    return index == SM_CXSCREEN ? screens.front().Width() : screens.front().Height();
}

void SetCursorPos(int x, int y) {
    std::lock_guard guard(screenMutex);
    cursor = POINT{x, y};
}

POINT GetCursorPos() {
    std::lock_guard guard(screenMutex);
    return cursor;
}

LPARAM GetMessagePos() {
    POINT p = GetCursorPos();
    return MAKELPARAM(p.x, p.y);
}

}  // namespace qm::platform
