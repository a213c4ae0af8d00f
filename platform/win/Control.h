#pragma once

#include <string>

#include "platform/win/WinTypes.h"
#include "platform/win/Window.h"

namespace qm::platform {

// The header of every WM_NOTIFY message.
struct NMHDR {
    HWND hwndFrom;
    std::uintptr_t idFrom = 0;
    UINT code = 0;
};

// The base of the controls of a dialog. A control keeps what a user sees;
// its User* operations act as a user would (only when the control is
// enabled and visible) and notify the parent as Win32 controls do.
class Control : public Window {
public:
    Control(std::string className, int id, std::string text, DWORD style);

    // WM_SETTEXT: the text a program gives the control.
    virtual void SetControlText(const std::string& text) { SetText(text); }
    // Enabled and visible, with every parent enabled and visible.
    bool UserCanAct();

protected:
    // WM_COMMAND with this control's id and `code` to the parent.
    void NotifyCommand(unsigned code);
    // WM_NOTIFY to the parent; `header` starts the notification record.
    LRESULT NotifyParent(NMHDR& header, UINT code);
};

}  // namespace qm::platform
