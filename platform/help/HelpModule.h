#pragma once

#include <cstdint>
#include <string>

#include "platform/win/Window.h"

namespace qm::platform {

// The help viewer's entry point, as HTML Help's HtmlHelpA: the window
// asking, the file ("help.chm", "help.chm::/popups.txt" or
// "help.chm>window"), the command and its data.
using HtmlHelpProc = HWND (*)(HWND caller, const char* file, UINT command, std::uintptr_t data);

inline constexpr const char* kHtmlHelpModule = "HHCTRL.OCX";
inline constexpr int kHtmlHelpOrdinal = 14;

// Looks up an entry point of a help module by name and ordinal, as the
// add-in finds HtmlHelpA at run time; null when the module is not
// installed or has no such ordinal.
HtmlHelpProc FindHelpEntryPoint(const std::string& module, int ordinal);

// Whether the help module is installed (it is unless taken away, as on a
// machine without it); returns the previous state.
bool SetHelpModuleInstalled(bool installed);

}  // namespace qm::platform
