#pragma once

#include <string_view>

#include "platform/com/HResult.h"

namespace qm::host {

using platform::HRESULT;

// The IDE's application object, as far as the add-in uses it.
class IApplication {
public:
    virtual ~IApplication() = default;
    // Prints one line into the Output window pane the add-in writes to.
    virtual HRESULT PrintToOutputWindow(std::u16string_view text) = 0;
};

}  // namespace qm::host
