#pragma once

#include <cstdint>

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

namespace qm::platform {

using DISPID = std::int32_t;
using WORD = std::uint16_t;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;

// The arguments of an Invoke, in reverse order as in automation: args[0]
// is the last argument.
struct DISPPARAMS {
    VARIANT* args = nullptr;
    std::uint32_t count = 0;
};

// Late-bound calls: a member's DISPID by its name, then the call by DISPID.
class IDispatch : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr IID kIid = MakeGuid("{00020400-0000-0000-C000-000000000046}");

    // One name per call is enough for the callers here; names match
    // ignoring ASCII case, as automation does.
    virtual HRESULT GetIDsOfNames(const char16_t* const* names, std::uint32_t count,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) = 0;
};

}  // namespace qm::platform
