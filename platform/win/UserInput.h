#pragma once

#include <string>
#include <vector>

#include "platform/win/TreeView.h"
#include "platform/win/Window.h"

// What a user does to a window, for tests and front ends: each call acts
// only where a user could (an enabled, visible control) and returns false
// otherwise, and sends what the real input would.
namespace qm::platform {

// The control object of `window`'s child `id` when it is a T.
template <typename T>
T* ControlOf(HWND window, int id) {
    auto child = GetDlgItem(window, id).Lock();
    return dynamic_cast<T*>(child.get());
}

bool UserClick(HWND window, int id);
// An edit's whole text, or a drop-down combo box's edit text.
bool UserType(HWND window, int id, const std::string& text);
// A combo box item by index or by its text.
bool UserPick(HWND window, int id, int index);
bool UserPick(HWND window, int id, const std::string& text);
// Rows of a list view or list box.
bool UserSelectRows(HWND window, int id, const std::vector<int>& rows);
bool UserSelectTreeItem(HWND window, int id, HTREEITEM item);
bool UserSpin(HWND window, int id, int delta);
// Enter: the default button; the close box: Cancel.
bool UserPressEnter(HWND window);
bool UserCloseBox(HWND window);
// F1 on control `id` (or the question-mark button and a click on it).
bool UserHelp(HWND window, int id);
// A right click at a screen point inside `window`: WM_CONTEXTMENU for the
// control under it that takes clicks, else for the window itself.
bool UserRightClick(HWND window, POINT screen);
// A click on the tab of page `index` of a property sheet.
bool UserSelectPage(HWND sheet, int index);
// Drags the frame to a new size, limited by WM_GETMINMAXINFO.
bool UserResize(HWND window, int width, int height);
// Drags the frame to a new place: its top-left corner at (x, y) on the
// screen (WM_MOVE).
bool UserMove(HWND window, int x, int y);

}  // namespace qm::platform
