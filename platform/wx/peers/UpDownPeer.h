#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/UpDown.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// The peer of a model UpDown (see MakeControlPeer).
std::unique_ptr<ControlPeer> MakeUpDownPeer(ContainerPeer& owner, wxWindow* parent, UpDown& model);

}  // namespace qm::platform::wx
