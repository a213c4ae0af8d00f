#pragma once

#include <string_view>

#include "platform/com/ComObject.h"

namespace qm::platform {

// What an in-process server exports: a host loads a module as one only
// when its file defines these (LoadModule checks before any code runs).
inline constexpr std::string_view kInProcServerExports[] = {"DllGetClassObject", "DllCanUnloadNow"};
// The same, for a server that registers itself.
inline constexpr std::string_view kSelfRegisteringServerExports[] = {
    "DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"};

class IClassFactory : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr IID kIid = MakeGuid("{00000001-0000-0000-C000-000000000046}");

    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    // A server lock keeps the module loaded without a live object.
    virtual HRESULT LockServer(bool lock) = 0;
};

// Makes a new T per request. The factory itself does not lock the module:
// the module keeps it once made, and only objects and server locks count.
template <typename T>
class ClassFactory : public ComObject<IClassFactory> {
public:
    ClassFactory() : ComObject(NoModuleLock{}) {}

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (outer != nullptr) {
            return CLASS_E_NOAGGREGATION;
        }
        auto instance = ComPtr<T>::Adopt(new T());
        return instance->QueryInterface(iid, object);
    }
    HRESULT LockServer(bool lock) override {
        if (lock) {
            ComModule::Lock();
        } else {
            ComModule::Unlock();
        }
        return S_OK;
    }
};

}  // namespace qm::platform
