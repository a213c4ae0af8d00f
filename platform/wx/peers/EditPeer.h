#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/Edit.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// An edit control as a wx text control; what the user types goes to the
// model's Edit.
std::unique_ptr<ControlPeer> MakeEditPeer(ContainerPeer& owner, wxWindow* parent, Edit& model);

}  // namespace qm::platform::wx
