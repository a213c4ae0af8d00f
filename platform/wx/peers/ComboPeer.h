#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/ComboBox.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// A drop-down list as a choice, an editable drop-down as a combo box.
std::unique_ptr<ControlPeer> MakeComboPeer(ContainerPeer& owner, wxWindow* parent, ComboBox& model);

}  // namespace qm::platform::wx
