#pragma once

#include "host/api/IApplication.h"
#include "options/settings/SettingsStore.h"

namespace qm::addin {

// The STLDebugerView command: the selected text of the active text
// document (or the identifier at its caret) opens the container viewer
// modally on the IDE's debugger. Nothing is shown without a debugger.
// Always S_OK.
platform::HRESULT ShowContainerViewer(host::IApplication* application,
                                      options::SettingsStore& settings);

}  // namespace qm::addin
