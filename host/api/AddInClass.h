#pragma once

#include "platform/com/Guid.h"

namespace qm::host {

// The class of the Quillmark add-in, as the registry names it and its
// module's DllGetClassObject makes it: a host that loads the module
// without the registry asks for it by this id.
inline constexpr platform::CLSID kDSAddInClsid =
    platform::MakeGuid("{D389A0B8-C30F-4207-AE09-76CD40EBBE58}");

}  // namespace qm::host
