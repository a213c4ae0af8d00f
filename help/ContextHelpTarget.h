#pragma once

#include "help/ContextHelp.h"
#include "platform/win/Window.h"

namespace qm::help {

// What CHHDialog and CHHPropPage share: the help table, the whole
// window's help identifier, and the handlers of the help messages.
class ContextHelpTarget {
public:
    virtual ~ContextHelpTarget() = default;

    // A control without an entry in the help table takes its own id.
    platform::BYTE useControlId = 0;
    // The dialog's or page's own help identifier; kNoHelpId for none.
    HelpId helpId = kNoHelpId;

    // Pairs (control id, help id) ended by a pair whose control id is 0.
    virtual const platform::DWORD* GetHelpIds() const;

protected:
    // WM_HELP, WM_CONTEXTMENU, WM_COMMANDHELP and the Help command; true
    // when the message is one of them and handled, with its result.
    bool HandleHelpMessage(platform::HWND self, platform::UINT message, platform::WPARAM wParam,
                           platform::LPARAM lParam, platform::LRESULT& result);

private:
    // The help id of control `id`: found in the table or by useControlId.
    // False when none; `help` may be 0 (an entry that asks for none).
    bool LookUp(int id, HelpId& help) const;
    bool OnHelpInfo(platform::HWND self, platform::LPARAM lParam);
    void OnContextMenu(platform::HWND self, platform::HWND clicked, int x, int y);
    bool OnHelpCommand(platform::HWND self);
};

}  // namespace qm::help
