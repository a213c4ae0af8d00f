#pragma once

#include <string>

#include "host/api/IApplication.h"

namespace qm::addin {

// The IDE's command that clears the Output window's current pane.
inline constexpr int kClearOutputPaneCommand = 34570;
inline constexpr char kMacroPane[] = "Macro";

// The line the add-in heads its Output pane with.
std::u16string Banner();

// Clicks along the Output window's tab strip until the "Macro" tab is in
// front, clears that pane and prints the banner. Without a tab strip
// nothing is selected, cleared or printed.
void PrepareOutputPane(host::IApplication& application);

}  // namespace qm::addin
