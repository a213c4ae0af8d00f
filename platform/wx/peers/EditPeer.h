#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/Edit.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// The peer of a model Edit (see MakeControlPeer).
std::unique_ptr<ControlPeer> MakeEditPeer(ContainerPeer& owner, wxWindow* parent, Edit& model);

}  // namespace qm::platform::wx
