#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

namespace qm::addin {

// DllGetClassObject: the one class factory of DSAddIn, made on first
// request and kept until the module goes.
platform::HRESULT GetClassObject(platform::REFCLSID clsid, platform::REFIID iid, void** object);
// DllCanUnloadNow: S_OK when no object of the module lives and no server
// lock is held.
platform::HRESULT CanUnloadNow();

}  // namespace qm::addin
