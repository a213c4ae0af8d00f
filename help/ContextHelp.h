#pragma once

#include <cstdint>
#include <string>

#include "platform/help/HelpModule.h"
#include "platform/win/Menu.h"

namespace qm::help {

using HelpId = std::uint32_t;
inline constexpr HelpId kNoHelpId = 0xFFFFFFFFu;  // -1: none

// The module's context-help state, set up when the module loads: the help
// viewer's entry point (HtmlHelpA of "HHCTRL.OCX", ordinal 14; absent: no
// help anywhere) and, only with it, the "&What's This?" popup (command 1).
// LoadContextHelp runs again where the help module may have changed.
void LoadContextHelp();
platform::HtmlHelpProc HtmlHelpEntry();
platform::HMENU WhatsThisMenu();

inline constexpr int kWhatsThisCommand = 1;
inline constexpr const char* kPopupFileSuffix = "::/quillhlp.txt";
inline constexpr const char* kPopupWindowType = ">PopupTopicWnd";
inline constexpr const char* kNoHelpText = "No help information is available for this item.";
inline constexpr const char* kNoHelpFont = "MS Sans Serif,8,,";

// Help for a control (a control id and a help id below 0x20000000: its
// popup text from the help file's "::/quillhlp.txt") or a topic (help ids
// 0x20000000 to 0x2FFFFFFF in the "PopupTopicWnd" window, others in the
// file's default window).
void ShowHelp(platform::HWND window, platform::UINT control, HelpId help);

}  // namespace qm::help
