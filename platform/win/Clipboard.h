#pragma once

#include <string>

namespace qm::platform {

// The desktop's clipboard, text only; shared by every thread of the
// process. A front end may mirror it onto the real clipboard.
void SetClipboardText(const std::string& text);
std::string GetClipboardText();

}  // namespace qm::platform
