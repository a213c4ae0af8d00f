#pragma once

#include <cstdint>
#include <string>

#include "platform/win/WinTypes.h"
#include "platform/win/Window.h"

namespace qm::platform {

inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
inline constexpr UINT HH_DISPLAY_TEXT_POPUP = 0x000E;
inline constexpr UINT HH_HELP_CONTEXT = 0x000F;
inline constexpr UINT HH_TP_HELP_WM_HELP = 0x0011;

// HH_DISPLAY_TEXT_POPUP's request: a text, or string `idString` of the
// popup file; centred on `pt`, in the font "face,points,charset,style".
struct HH_POPUP {
    int cbStruct = sizeof(HH_POPUP);
    std::uintptr_t hinst = 0;
    UINT idString = 0;
    const char* pszText = nullptr;
    POINT pt;
    COLORREF clrForeground = static_cast<COLORREF>(-1);
    COLORREF clrBackground = static_cast<COLORREF>(-1);
    RECT rcMargins{-1, -1, -1, -1};
    const char* pszFont = nullptr;
};

// Our help viewer: a help file is a folder "Name.chm" of HTML topic pages,
// "context.txt" (lines "0x30000011 stl_debug.html": help identifier to
// page) and the popup texts "quillhlp.txt" (".topic ID" lines, each
// followed by its text).
//
// HH_HELP_CONTEXT opens the page of a help identifier with the desktop's
// handler; HH_TP_HELP_WM_HELP shows the popup text of a control (data: the
// list control id, help id, ..., 0); HH_DISPLAY_TEXT_POPUP shows a popup.
// Returns the popup, for a topic the caller (the desktop shows the page),
// or a dead handle on failure.
HWND HtmlHelpA(HWND caller, const char* file, UINT command, std::uintptr_t data);

// The text popup in the model: one at a time per thread, class "hh_popup".
class HelpPopup : public Window {
public:
    static constexpr const char* kClassName = "hh_popup";
    HelpPopup(std::string text, std::string font, POINT centre);
    const std::string& FontName() const { return font_; }
    POINT Centre() const { return centre_; }

private:
    std::string font_;
    POINT centre_;
};

// The popup shown last on this thread, while it is open.
HWND CurrentHelpPopup();
void CloseHelpPopup();

}  // namespace qm::platform
