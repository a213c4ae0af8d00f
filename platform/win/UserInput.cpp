/*
 * Plays a user's actions on the window model. The calls for one control look it up by id and type
 * with ControlOf, then leave the action to the control's own method; a missing child or one of
 * another type gives false. The calls for a whole window send the message or move the window
 * themselves. Those messages go through SendMessage, so the handler has run by the time the call
 * returns.
 */
#include "platform/win/UserInput.h"

#include <algorithm>

#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"
#include "platform/win/Geometry.h"
#include "platform/win/HandleParam.h"
#include "platform/win/ListBox.h"
#include "platform/win/ListView.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/Static.h"
#include "platform/win/Styles.h"
#include "platform/win/UpDown.h"

namespace qm::platform {

bool UserClick(HWND window, int id) {
    auto* button = ControlOf<Button>(window, id);
    return button != nullptr && button->UserClick();
}

bool UserType(HWND window, int id, const std::string& text) {
    // The id alone does not tell the kind of control, so a failed cast to Edit leads on to the
    // combo box.
    if (auto* edit = ControlOf<Edit>(window, id)) {
        return edit->UserType(text);
    }
    auto* combo = ControlOf<ComboBox>(window, id);
    return combo != nullptr && combo->UserType(text);
}

bool UserPick(HWND window, int id, int index) {
    auto* combo = ControlOf<ComboBox>(window, id);
    return combo != nullptr && combo->UserSelect(index);
}

bool UserPick(HWND window, int id, const std::string& text) {
    auto* combo = ControlOf<ComboBox>(window, id);
    // The search starts at -1, before the first item, so the whole list is covered.
    return combo != nullptr && combo->UserSelect(combo->FindStringExact(-1, text));
}

bool UserSelectRows(HWND window, int id, const std::vector<int>& rows) {
    if (auto* list = ControlOf<ListView>(window, id)) {
        return list->UserSelect(rows);
    }
    auto* box = ControlOf<ListBox>(window, id);
    return box != nullptr && box->UserSelect(rows);
}

bool UserSelectTreeItem(HWND window, int id, HTREEITEM item) {
    auto* tree = ControlOf<TreeView>(window, id);
    return tree != nullptr && tree->UserSelect(item);
}

bool UserSpin(HWND window, int id, int delta) {
    auto* spin = ControlOf<UpDown>(window, id);
    return spin != nullptr && spin->UserSpin(delta);
}

namespace {
// The dialog's default button: the first one drawn as the default.
int DefaultId(const Window& dialog) {
    // Looks at direct children in their order and falls back to IDOK, even when no child has that
    // id.
    for (const auto& child : dialog.Children()) {
        auto* button = dynamic_cast<Button*>(child.get());
        if (button != nullptr && button->Kind() == BS_DEFPUSHBUTTON) {
            return button->Id();
        }
    }
    return IDOK;
}
}  // namespace

bool UserPressEnter(HWND window) {
    // The lock keeps the dialog object alive to the end of this call, even if the command handler
    // destroys the window.
    auto dialog = window.Lock();
    if (!dialog || !IsWindowEnabled(window)) {
        return false;
    }
    const int id = DefaultId(*dialog);
    HWND button = dialog->FindChild(id);
    // A disabled default button blocks Enter. When no child has the id the command is still sent,
    // so a dialog without an OK button can handle IDOK.
    if (button && !IsWindowEnabled(button)) {
        return false;
    }
    SendMessage(window, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED), 0);
    return true;
}

bool UserCloseBox(HWND window) {
    if (!IsWindowEnabled(window)) {
        return false;
    }
    // True means that WM_CLOSE was sent, not that the window has closed; its handler may keep it
    // open.
    SendMessage(window, WM_CLOSE, 0, 0);
    return true;
}

bool UserHelp(HWND window, int id) {
    HWND control = GetDlgItem(window, id);
    auto item = control.Lock();
    if (!item) {
        return false;
    }
    HELPINFO info;
    info.iCtrlId = item->Id();
    info.hItemHandle = control;
    RECT rect;
    GetWindowRect(control, rect);
    info.MousePos = POINT{rect.left, rect.top};
    // The message carries a pointer to a local record. That works because SendMessage waits for
    // the handler, which must not keep the pointer.
    SendMessage(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    return true;
}

bool UserRightClick(HWND window, POINT screen) {
    auto parent = window.Lock();
    if (!parent || !IsWindowVisible(window)) {
        return false;
    }
    HWND target = window;
    for (const auto& child : parent->Children()) {
        HWND handle = child->Handle();
        RECT rect;
        auto* label = dynamic_cast<Static*>(child.get());
        auto* button = dynamic_cast<Button*>(child.get());
        // Labels and group boxes let the click through. A group box surrounds other controls, so
        // taking it as the target would hide those that come after it among the children.
        bool transparent = label != nullptr || (button != nullptr && button->Kind() == BS_GROUPBOX);
        if (!transparent && IsWindowVisible(handle) && IsWindowEnabled(handle) &&
            GetWindowRect(handle, rect) && rect.Contains(screen)) {
            target = handle;
            break;
        }
    }
    // The cursor moves first, so a handler that asks for its position gets the point of the click.
    SetCursorPos(screen.x, screen.y);
    SendMessage(window, WM_CONTEXTMENU, HandleToParam(target), MAKELPARAM(screen.x, screen.y));
    return true;
}

bool UserSelectPage(HWND sheet, int index) {
    PropertySheet* owner = PropertySheet::FromHandle(sheet);
    return owner != nullptr && IsWindowEnabled(sheet) && owner->SetActivePage(index);
}

bool UserResize(HWND window, int width, int height) {
    if (!window) {
        return false;
    }
    MINMAXINFO info;
    // The window may narrow these limits in its handler. If it sets a minimum width of 300, a
    // request for 200 becomes 300; if it leaves the maximum alone, widths up to 32767 pass.
    info.ptMaxTrackSize = POINT{32767, 32767};
    SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    width = std::clamp(width, info.ptMinTrackSize.x, info.ptMaxTrackSize.x);
    height = std::clamp(height, info.ptMinTrackSize.y, info.ptMaxTrackSize.y);
    return SetWindowPos(window, HWND(), 0, 0, width, height,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool UserMove(HWND window, int x, int y) {
    if (!window || !IsWindowVisible(window)) {
        return false;
    }
    // The flags make SetWindowPos ignore the zero size and the empty handle, so only the position
    // changes.
    return SetWindowPos(window, HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace qm::platform
