#pragma once

#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

namespace qm::host::standin {

// A stand-in object reached through its interfaces only: the add-in calls
// the IDE early-bound, so late-bound calls answer E_NOTIMPL.
template <typename... Interfaces>
class EarlyBound : public platform::ComObject<Interfaces...> {
public:
    platform::HRESULT GetIDsOfNames(const char16_t* const*, std::uint32_t,
                                    platform::DISPID*) override {
        return platform::E_NOTIMPL;
    }
    platform::HRESULT Invoke(platform::DISPID, platform::WORD, platform::DISPPARAMS*,
                             platform::VARIANT*) override {
        return platform::E_NOTIMPL;
    }
};

}  // namespace qm::host::standin
