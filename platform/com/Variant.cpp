/*
 * Keeps the ownership rules of VARIANT: the tag in vt decides which union member is live and
 * whether it holds a string to free or a reference to release. The Variant class builds on the
 * free functions, so copying and destruction follow the same rules.
 */
#include "platform/com/Variant.h"

#include "platform/com/Dispatch.h"

namespace qm::platform {

// Overwrites without freeing, so a value that owns something must go through VariantClear instead.
void VariantInit(VARIANT* value) {
    value->vt = VT_EMPTY;
    value->lVal = 0;
}

HRESULT VariantClear(VARIANT* value) {
    if (value == nullptr) {
        return E_POINTER;
    }
    if (value->vt == VT_BSTR) {
        SysFreeString(value->bstrVal);
    } else if (value->vt == VT_DISPATCH && value->pdispVal != nullptr) {
        value->pdispVal->Release();
    }
    // The reset to VT_EMPTY makes a second clear harmless.
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
    if (target == nullptr || source == nullptr) {
        return E_POINTER;
    }
    // Without this test, clearing the target would destroy the source before it is read.
    if (target == source) {
        return S_OK;
    }
    VariantClear(target);
    target->vt = source->vt;
    switch (source->vt) {
        case VT_BSTR:
            // A null source string is copied as empty text.
            target->bstrVal = SysAllocString(
                {source->bstrVal ? source->bstrVal : u"", SysStringLen(source->bstrVal)});
            break;
        case VT_DISPATCH:
            target->pdispVal = source->pdispVal;
            if (target->pdispVal != nullptr) {
                target->pdispVal->AddRef();
            }
            break;
        case VT_BOOL:
            target->boolVal = source->boolVal;
            break;
        default:
            target->lVal = source->lVal;
            break;
    }
    return S_OK;
}

Variant::Variant(std::int32_t value) {
    vt = VT_I4;
    lVal = value;
}

Variant::Variant(std::u16string_view text) {
    vt = VT_BSTR;
    bstrVal = SysAllocString(text);
}

Variant Variant::Bool(bool value) {
    Variant result;
    result.vt = VT_BOOL;
    result.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return result;
}

Variant::Variant(IDispatch* object) {
    vt = VT_DISPATCH;
    pdispVal = object;
    if (object != nullptr) {
        object->AddRef();
    }
}

// VARIANT() sets VT_EMPTY first; VariantCopy clears its target and would otherwise act on an
// indeterminate tag.
Variant::Variant(const Variant& other) : VARIANT() {
    VariantCopy(this, &other);
}

Variant& Variant::operator=(const Variant& other) {
    VariantCopy(this, &other);
    return *this;
}

}  // namespace qm::platform
