#pragma once

#include <cstdint>

#include "platform/com/Dispatch.h"

namespace qm::host {

// An add-in as the IDE loads it.
class IDSAddIn : public platform::IUnknown {
public:
    using Base = platform::IUnknown;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{EDEF6D45-7D5F-4AD4-9305-B4044972B468}");

    // `firstTime` is VARIANT_TRUE on the add-in's first load; the add-in
    // reports through `connected` whether it is usable. Returns S_OK.
    virtual platform::HRESULT OnConnection(platform::IDispatch* application,
                                           platform::VARIANT_BOOL firstTime, std::int32_t cookie,
                                           platform::VARIANT_BOOL* connected) = 0;
    virtual platform::HRESULT OnDisconnection(platform::VARIANT_BOOL lastTime) = 0;
};

}  // namespace qm::host
