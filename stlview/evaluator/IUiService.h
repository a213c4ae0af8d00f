#pragma once

#include <string>

#include "platform/win/Messages.h"

namespace qm::stlview {

// What the evaluators need from the user interface: a message box with no
// owner window. The dialog layer shows it; tests answer it.
class IUiService {
public:
    virtual ~IUiService() = default;
    // `type` is MB_* flags; returns IDYES, IDNO, IDOK...
    virtual int MessageBox(const std::string& text, const std::string& caption,
                           platform::UINT type) = 0;
};

}  // namespace qm::stlview
