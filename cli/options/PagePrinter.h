#pragma once

#include <ostream>

#include "platform/win/Window.h"

namespace qm::cli {

// Writes a dialog's controls as a user reads them, row by row from the
// top: labels without their "&", "[text]" for an edit, "[x]" or "[ ]"
// before a check box, "<text>" for a button, one line per list or tree
// item ("*" marks the selection), "(disabled)" after what cannot be used.
void PrintDialog(platform::HWND dialog, std::ostream& out);

}  // namespace qm::cli
