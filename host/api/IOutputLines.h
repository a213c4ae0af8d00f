#pragma once

#include <string_view>

#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

namespace qm::host {

// Many lines at once into the pane PrintToOutputWindow writes to: UTF-8,
// each line ended by '\n'. An IDE's application object may also answer for
// this interface (the stand-in IDE and the command line do); a long listing
// then costs one call per block instead of a UTF-16 round trip per line.
// Without it, the lines go one by one through PrintToOutputWindow.
class IOutputLines : public platform::IUnknown {
public:
    using Base = platform::IUnknown;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{986E4354-D577-423F-B766-665719C42AE3}");

    virtual platform::HRESULT PrintLinesToOutputWindow(std::string_view lines) = 0;
};

}  // namespace qm::host
