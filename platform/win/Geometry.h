#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/Window.h"

// Where windows are and how they look: rectangles in screen and client
// coordinates, moves (also deferred in a batch), enabling, showing, styles,
// texts, fonts, redraw locking, focus, the screens and the cursor.
namespace qm::platform {

inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

// The frame a top-level window draws around its client area.
RECT NonClientInsets(DWORD style);

bool GetWindowRect(HWND window, RECT& rect);  // screen coordinates
bool GetClientRect(HWND window, RECT& rect);  // 0, 0, width, height
bool ClientToScreen(HWND window, POINT& point);
bool ScreenToClient(HWND window, POINT& point);
bool ScreenToClient(HWND window, RECT& rect);

// x and y in the parent's client coordinates (screen for a top-level
// window). A change of place sends WM_MOVE, of size WM_SIZE with the new
// client size.
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint = true);
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// A batch of moves applied together by EndDeferWindowPos; a batch that is
// never ended moves nothing.
struct DeferredMoves;
using HDWP = std::shared_ptr<DeferredMoves>;
HDWP BeginDeferWindowPos(int expected);
// Adds a move to the batch and returns it; an empty handle when the batch
// or the window is gone.
HDWP DeferWindowPos(HDWP batch, HWND window, HWND insertAfter, int x, int y, int cx, int cy,
                    UINT flags);
bool EndDeferWindowPos(HDWP batch);

// Returns whether the window was disabled before.
bool EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);
// Returns whether the window was visible before.
bool ShowWindow(HWND window, int command);
// Visible itself and every parent visible.
bool IsWindowVisible(HWND window);
DWORD GetWindowLong(HWND window, int index);
DWORD SetWindowLong(HWND window, int index, DWORD value);

bool SetWindowText(HWND window, const std::string& text);
std::string GetWindowText(HWND window);

void SetFont(HWND window, HFONT font, bool redraw = true);
HFONT GetFont(HWND window);

// WM_SETREDRAW: a window that does not redraw shows its old content.
void SetRedraw(HWND window, bool redraw);
bool IsRedrawOn(HWND window);
// One window of the process at a time; an empty handle unlocks.
bool LockWindowUpdate(HWND window);
HWND LockedWindow();

// The window with the keyboard focus on this thread.
HWND SetFocus(HWND window);
HWND GetFocus();

// The screens of the desktop, 1280 x 1024 unless a front end says otherwise.
void SetScreens(std::vector<RECT> screens);
std::vector<RECT> GetScreens();
int GetSystemMetrics(int index);

// The pointer position, and the one of the message being handled.
void SetCursorPos(int x, int y);
POINT GetCursorPos();
LPARAM GetMessagePos();

}  // namespace qm::platform
