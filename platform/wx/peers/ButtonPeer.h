#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/Button.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// Push button, check box, radio button or group box.
std::unique_ptr<ControlPeer> MakeButtonPeer(ContainerPeer& owner, wxWindow* parent, Button& model);

}  // namespace qm::platform::wx
