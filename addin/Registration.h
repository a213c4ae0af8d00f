#pragma once

#include <string>

#include "platform/com/HResult.h"

namespace qm::addin {

// The class entries of DSAddIn and the type library, for the module file
// `moduleFile`; then the add-in's Description. Win32 errors as HRESULTs.
platform::HRESULT RegisterServer(const std::string& moduleFile);
// Deletes the ProgID, the version-independent ProgID and the class key,
// each with its subkeys; the type library stays registered. Keys that are
// not there are no failure; a registry that cannot be changed is.
platform::HRESULT UnregisterServer();

}  // namespace qm::addin
