#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

namespace qm::platform {

using ULONG = std::uint32_t;

// The root of every COM-lite interface. An interface names its identifier
// (kIid) and the interface it extends (Base), so QueryInterface can answer
// for the whole chain.
class IUnknown {
public:
    static constexpr IID kIid = MakeGuid("{00000000-0000-0000-C000-000000000046}");

    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Objects go through Release, never through delete on an interface.
    virtual ~IUnknown() = default;
};

// True when `iid` names I or an interface I extends.
template <typename I>
constexpr bool InterfaceMatches(REFIID iid) {
    if (iid == I::kIid) {
        return true;
    }
    if constexpr (std::is_same_v<I, IUnknown>) {
        return false;
    } else {
        return InterfaceMatches<typename I::Base>(iid);
    }
}

}  // namespace qm::platform
