#include "cli/stl/AddInSession.h"

#include "host/api/AddInClass.h"
#include "platform/com/ClassFactory.h"
#include "platform/win/MessageQueue.h"

namespace qm::cli {

using namespace platform;

Status AddInSession::Connect(const std::string& modulePath) {
    StatusOr<Library> loaded = LoadModule(modulePath, kInProcServerExports);
    if (!loaded) {
        return loaded.status().Context(modulePath + " cannot be loaded");
    }
    module_ = std::move(loaded).value();
    using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
    auto getClassObject = module_.Function<GetClassObject>("DllGetClassObject");
    ComPtr<IClassFactory> factory;
    if (getClassObject == nullptr ||
        FAILED(getClassObject(host::kDSAddInClsid, IClassFactory::kIid, factory.PutVoid())) ||
        !factory) {
        return Status::Error(modulePath + " is not the Quillmark add-in module");
    }
    if (FAILED(factory->CreateInstance(nullptr, host::IDSAddIn::kIid, addIn_.PutVoid())) ||
        !addIn_) {
        return Status::Error("the add-in module made no add-in object");
    }
    VARIANT_BOOL connected = VARIANT_FALSE;
    addIn_->OnConnection(static_cast<host::IApplication*>(&application_), VARIANT_FALSE, kCookie,
                         &connected);
    if (connected == VARIANT_FALSE) {
        return Status::Error("the add-in refused the connection");
    }
    return {};
}

AddInSession::~AddInSession() {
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
    if (canUnloadNow == nullptr || canUnloadNow() != S_OK) {
        module_.Release();  // still in use: it stays loaded
    }
}

}  // namespace qm::cli
