#pragma once

#include "platform/com/Dispatch.h"

namespace qm::host {

// IUnknown and IDispatch for a host interface whose implementation may be
// a plain object owned elsewhere (a test's recorder, the console): the
// count is nominal and QueryInterface answers for the interface chain of
// I alone. A COM object (platform::ComObject) overrides all of it.
template <typename I>
class NominalDispatch : public platform::IDispatch {
public:
    platform::HRESULT QueryInterface(platform::REFIID iid, void** object) override {
        if (object == nullptr) {
            return platform::E_POINTER;
        }
        *object = platform::InterfaceMatches<I>(iid) ? static_cast<I*>(this) : nullptr;
        return *object != nullptr ? platform::S_OK : platform::E_NOINTERFACE;
    }
    platform::ULONG AddRef() override { return 1; }
    platform::ULONG Release() override { return 1; }
    platform::HRESULT GetIDsOfNames(const char16_t* const*, std::uint32_t,
                                    platform::DISPID*) override {
        return platform::E_NOTIMPL;
    }
    platform::HRESULT Invoke(platform::DISPID, platform::WORD, platform::DISPPARAMS*,
                             platform::VARIANT*) override {
        return platform::E_NOTIMPL;
    }
};

}  // namespace qm::host
