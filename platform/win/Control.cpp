/*
 * Gives controls their shared test of whether a user could act on them and the two ways of
 * notifying a parent.
 */
#include "platform/win/Control.h"

#include "platform/win/Geometry.h"
#include "platform/win/Styles.h"

namespace qm::platform {

Control::Control(std::string className, int id, std::string text, DWORD style)
    : Window(std::move(className), id, std::move(text)) {
    State().style = style;
}

bool Control::UserCanAct() {
    for (auto window = Handle().Lock(); window; window = window->Parent().Lock()) {
        // Tests both bits at once: WS_VISIBLE must be set and WS_DISABLED clear.
        if ((window->State().style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) {
            return false;
        }
    }
    return true;
}

// The id travels in the low word of wParam and the code in the high word; lParam repeats the id.
void Control::NotifyCommand(unsigned code) {
    SendMessage(Parent(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(Id()), code),
                static_cast<LPARAM>(Id()));
}

// The parent receives the address of `header`, so the record must live until the call returns. The
// parent's answer is passed back.
LRESULT Control::NotifyParent(NMHDR& header, UINT code) {
    header.hwndFrom = Handle();
    header.idFrom = static_cast<std::uintptr_t>(Id());
    header.code = code;
    return SendMessage(Parent(), WM_NOTIFY, static_cast<WPARAM>(Id()),
                       reinterpret_cast<LPARAM>(&header));
}

}  // namespace qm::platform
