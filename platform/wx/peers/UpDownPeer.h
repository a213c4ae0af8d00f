#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/UpDown.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// Spin arrows drawn to the template's size; a click spins the model's
// UpDown.
std::unique_ptr<ControlPeer> MakeUpDownPeer(ContainerPeer& owner, wxWindow* parent, UpDown& model);

}  // namespace qm::platform::wx
