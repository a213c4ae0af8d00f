#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/TreeView.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// The peer of a model TreeView (see MakeControlPeer).
std::unique_ptr<ControlPeer> MakeTreePeer(ContainerPeer& owner, wxWindow* parent, TreeView& model);

}  // namespace qm::platform::wx
