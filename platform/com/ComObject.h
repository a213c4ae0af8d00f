#pragma once

#include <atomic>
#include <utility>

#include "platform/com/ComModule.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Unknown.h"

namespace qm::platform {

// IUnknown for an object that implements `Interfaces`: an atomic count
// (the object deletes itself at 0), QueryInterface over every interface and
// the interfaces each extends, and one module lock while the object lives.
template <typename... Interfaces>
class ComObject : public Interfaces... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == IUnknown::kIid) {
            *object = static_cast<IUnknown*>(static_cast<First*>(this));
        } else {
            static_cast<void>((FindInterface<Interfaces>(iid, object) || ...));
        }
        if (*object == nullptr) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override {
        ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // A new object with one reference, held by the result.
    template <typename T, typename... Args>
    static ComPtr<T> Make(Args&&... args) {
        return ComPtr<T>::Adopt(new T(std::forward<Args>(args)...));
    }

protected:
    // Tag for objects the module keeps for itself (a cached class factory),
    // which must not keep it loaded.
    struct NoModuleLock {};

    ComObject() { ComModule::Lock(); }
    explicit ComObject(NoModuleLock) : locksModule_(false) {}
    ~ComObject() override {
        if (locksModule_) {
            ComModule::Unlock();
        }
    }

private:
    template <typename... Ts>
    struct FirstOf;
    template <typename T, typename... Ts>
    struct FirstOf<T, Ts...> {
        using Type = T;
    };
    using First = typename FirstOf<Interfaces...>::Type;

    template <typename I>
    bool FindInterface(REFIID iid, void** object) {
        if (InterfaceMatches<I>(iid)) {
            *object = static_cast<I*>(this);
            return true;
        }
        return false;
    }

    std::atomic<ULONG> refs_{1};
    bool locksModule_ = true;
};

}  // namespace qm::platform
