#include "cli/stl/AddInSession.h"

#include "host/api/AddInClass.h"
#include "platform/com/ClassFactory.h"
#include "platform/win/MessageQueue.h"

namespace qm::cli {

using namespace platform;

bool AddInSession::Connect(const std::string& modulePath, std::string& error) {
    StatusOr<Library> loaded = LoadModule(modulePath, kInProcServerExports);
    if (!loaded) {
        error = modulePath + " cannot be loaded: " + loaded.status().Message();
        return false;
    }
    module_ = std::move(loaded).value();
    using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
    auto getClassObject = module_.Function<GetClassObject>("DllGetClassObject");
    ComPtr<IClassFactory> factory;
    if (getClassObject == nullptr ||
        FAILED(getClassObject(host::kDSAddInClsid, IClassFactory::kIid, factory.PutVoid())) ||
        !factory) {
        error = modulePath + " is not the Quillmark add-in module";
        return false;
    }
    if (FAILED(factory->CreateInstance(nullptr, host::IDSAddIn::kIid, addIn_.PutVoid())) ||
        !addIn_) {
        error = "the add-in module made no add-in object";
        return false;
    }
    // Starts false, so an add-in that never writes the flag counts as refusing.
    VARIANT_BOOL connected = VARIANT_FALSE;
    addIn_->OnConnection(static_cast<host::IApplication*>(&application_), VARIANT_FALSE, kCookie,
                         &connected);
    if (connected == VARIANT_FALSE) {
        error = "the add-in refused the connection";
        return false;
    }
    return true;
}

AddInSession::~AddInSession() {
    // The object goes before the module, because its Release runs code inside the module.
    if (addIn_) {
        addIn_->OnDisconnection(VARIANT_TRUE);
        addIn_.Reset();
    }
    application_.Commands().RemoveAddIn(kCookie);
    // Messages still queued for the add-in's windows go while its code is there.
    MessageQueue::ForCurrentThread()->PumpPending();
    if (!module_) {
        return;
    }
    using CanUnloadNow = HRESULT (*)();
    auto canUnloadNow = module_.Function<CanUnloadNow>("DllCanUnloadNow");
    // A module without this export is treated like one that answers no.
    if (canUnloadNow == nullptr || canUnloadNow() != S_OK) {
        module_.Release();  // still in use: it stays loaded
    }
}

}  // namespace qm::cli
