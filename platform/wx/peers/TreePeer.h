#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/TreeView.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// A tree view as a wx tree control, with the model's image list.
std::unique_ptr<ControlPeer> MakeTreePeer(ContainerPeer& owner, wxWindow* parent, TreeView& model);

}  // namespace qm::platform::wx
