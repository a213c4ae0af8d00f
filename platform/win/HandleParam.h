#pragma once

#include "platform/win/Window.h"

namespace qm::platform {

// A window handle carried in a message parameter (WM_CONTEXTMENU's
// wParam). Valid while the message is being sent: it points at the
// sender's handle.
inline WPARAM HandleToParam(const HWND& window) {
    return reinterpret_cast<WPARAM>(&window);
}
inline HWND HandleFromParam(WPARAM param) {
    return param == 0 ? HWND() : *reinterpret_cast<const HWND*>(param);
}

// WM_HELP's record.
inline constexpr int HELPINFO_WINDOW = 1;
struct HELPINFO {
    UINT cbSize = sizeof(HELPINFO);
    int iContextType = HELPINFO_WINDOW;
    int iCtrlId = 0;
    HWND hItemHandle;
    std::uintptr_t dwContextId = 0;
    POINT MousePos;
};

// WM_GETMINMAXINFO's record.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

}  // namespace qm::platform
