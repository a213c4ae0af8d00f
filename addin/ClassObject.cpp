/*
 * Serves COM's requests for the add-in's class object and its question whether the module may be
 * unloaded.
 */
#include "addin/ClassObject.h"

#include <mutex>

#include "addin/DSAddIn.h"
#include "host/api/AddInClass.h"
#include "platform/com/ClassFactory.h"

namespace qm::addin {

using namespace platform;

namespace {

std::mutex gFactoryMutex;
// Released when the module is unloaded.
ComPtr<IClassFactory> gFactory;

}  // namespace

HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (clsid != host::kDSAddInClsid) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    ComPtr<IClassFactory> factory;
    {
        std::lock_guard lock(gFactoryMutex);
        if (!gFactory) {
            gFactory = ComObject<IClassFactory>::Make<ClassFactory<DSAddIn>>();
        }
        // A reference of its own keeps the factory alive for QueryInterface, which runs after the
        // lock is released.
        factory = gFactory;
    }
    return factory->QueryInterface(iid, object);
}

HRESULT CanUnloadNow() {
    return ComModule::LockCount() == 0 ? S_OK : S_FALSE;
}

}  // namespace qm::addin
