/*
 * Answers the help messages of a dialog or page. HandleHelpMessage passes them to one handler
 * each, LookUp turns a control id into a help id, and ShowHelp opens what was found. WM_HELP and
 * WM_COMMANDHELP go on to the owner's base class when their handler reports false, while
 * WM_CONTEXTMENU and the Help command count as handled whatever comes of them.
 */
#include "help/ContextHelpTarget.h"

#include "platform/help/HtmlHelp.h"
#include "platform/win/Geometry.h"
#include "platform/win/HandleParam.h"
#include "platform/win/Styles.h"

namespace qm::help {

using namespace platform;

namespace {
constexpr DWORD kEmptyTable[] = {0, 0};

int ItemId(HWND window) {
    auto item = window.Lock();
    // A window that is gone gives 0, which LookUp never finds. The mask keeps the low 16 bits, so
    // an id of -1 becomes 0xFFFF.
    return item ? static_cast<int>(static_cast<unsigned>(item->Id()) & 0xFFFFu) : 0;
}
}  // namespace

const DWORD* ContextHelpTarget::GetHelpIds() const {
    return kEmptyTable;
}

bool ContextHelpTarget::LookUp(int id, HelpId& help) const {
    // The first matching pair wins, and control id 0 ends the table.
    for (const DWORD* pair = GetHelpIds(); pair != nullptr && pair[0] != 0; pair += 2) {
        if (pair[0] == static_cast<DWORD>(id)) {
            help = pair[1];
            return true;
        }
    }
    // 0 and 0xFFFF do not tell one control from another, so they never stand in as help ids. With
    // useControlId set, a control 1001 missing from the table gets help id 1001.
    if (useControlId != 0 && (id & 0xFFFF) != 0xFFFF && id != 0) {
        help = static_cast<HelpId>(id);
        return true;
    }
    return false;
}

bool ContextHelpTarget::HandleHelpMessage(HWND self, UINT message, WPARAM wParam, LPARAM lParam,
                                          LRESULT& result) {
    switch (message) {
        case WM_HELP:
            result = OnHelpInfo(self, lParam);
            return result != 0;
        case WM_CONTEXTMENU:
            OnContextMenu(self, HandleFromParam(wParam), GET_X_LPARAM(lParam),
                          GET_Y_LPARAM(lParam));
            result = 0;
            return true;
        case WM_COMMANDHELP:
            result = OnHelpCommand(self);
            return result != 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == static_cast<unsigned>(ID_HELP)) {
                OnHelpCommand(self);
                result = 0;
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool ContextHelpTarget::OnHelpInfo(HWND, LPARAM lParam) {
    const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
    if (info == nullptr) {
        return false;
    }
    HWND item = info->hItemHandle;
    auto itemWindow = item.Lock();
    if (itemWindow && itemWindow->ClassName() == HelpPopup::kClassName) {
        return true;  // help on a help popup: nothing to show
    }
    const int id = info->iCtrlId < 0 ? ItemId(item) : info->iCtrlId;
    HelpId help = 0;
    // A table entry with help id 0 is found but opens no topic; it goes on to the checks below.
    if (LookUp(id, help) && help != 0) {
        ShowHelp(item, static_cast<UINT>(id), help);
        return true;
    }
    // The "no help" text is kept for controls the user can tab to; for others the message is left
    // to the base class.
    if ((GetWindowLong(item, GWL_STYLE) & WS_TABSTOP) == 0) {
        return false;
    }
    if (HtmlHelpProc html = HtmlHelpEntry()) {
        RECT rect;
        GetWindowRect(item, rect);
        HH_POPUP popup;
        popup.pszText = kNoHelpText;
        popup.pszFont = kNoHelpFont;
        // The middle of the control: edges at 100 and 200 put the popup at 150.
        popup.pt = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        html(item, nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<std::uintptr_t>(&popup));
    }
    return true;
}

void ContextHelpTarget::OnContextMenu(HWND self, HWND clicked, int x, int y) {
    if (HtmlHelpEntry() == nullptr) {
        return;
    }
    HWND control = clicked;
    if (clicked == self) {
        // The background: the last visible child under the cursor.
        control = HWND();
        const LPARAM at = GetMessagePos();
        const POINT cursor{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
        if (auto dialog = self.Lock()) {
            for (const auto& child : dialog->Children()) {
                RECT rect;
                if (IsWindowVisible(child->Handle()) && GetWindowRect(child->Handle(), rect) &&
                    rect.Contains(cursor)) {
                    // There is no break, so where children overlap, such as a group box and a
                    // later control inside it, the later one wins.
                    control = child->Handle();
                }
            }
        }
        if (!control) {
            return;
        }
    }
    const int id = ItemId(control);
    HelpId help = 0;
    // The id is checked before the menu opens, so a control without help shows no menu.
    if (!LookUp(id, help) || help == 0) {
        return;
    }
    HMENU menu = GetSubMenu(WhatsThisMenu(), 0);
    const UINT flags = TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY;
    // TPM_RETURNCMD makes the call return the chosen command instead of sending it to the window;
    // a dismissed menu returns 0.
    if (TrackPopupMenu(menu, flags, x, y, self) == kWhatsThisCommand) {
        ShowHelp(control, static_cast<UINT>(id), help);
    }
}

bool ContextHelpTarget::OnHelpCommand(HWND self) {
    if (helpId == kNoHelpId) {
        return false;
    }
    // Control 0 makes ShowHelp treat the id as a topic, not as a control's popup text.
    ShowHelp(self, 0, helpId);
    return true;
}

}  // namespace qm::help
