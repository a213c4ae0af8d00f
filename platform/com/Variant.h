#pragma once

#include <cstdint>
#include <string_view>

#include "platform/com/Bstr.h"
#include "platform/com/HResult.h"

namespace qm::platform {

class IDispatch;

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_DISPATCH = 9;
inline constexpr VARTYPE VT_BOOL = 11;

// A tagged value of one of the kinds automation calls here pass.
struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    union {
        std::int32_t lVal;
        BSTR bstrVal;
        VARIANT_BOOL boolVal;
        IDispatch* pdispVal;
    };
    VARIANT() : lVal(0) {}
};

void VariantInit(VARIANT* value);
// Frees a BSTR, releases a dispatch pointer, leaves VT_EMPTY.
HRESULT VariantClear(VARIANT* value);
// A deep copy: a new BSTR, one more reference to a dispatch.
HRESULT VariantCopy(VARIANT* target, const VARIANT* source);

// One owned VARIANT, cleared when it goes.
class Variant : public VARIANT {
public:
    Variant() = default;
    explicit Variant(std::int32_t value);
    explicit Variant(std::u16string_view text);
    static Variant Bool(bool value);
    // Takes one new reference to `object`.
    explicit Variant(IDispatch* object);
    Variant(const Variant& other);
    Variant& operator=(const Variant& other);
    ~Variant() { VariantClear(this); }
};

}  // namespace qm::platform
