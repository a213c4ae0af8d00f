#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/ListBox.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// A list box as a wx list box.
std::unique_ptr<ControlPeer> MakeListBoxPeer(ContainerPeer& owner, wxWindow* parent,
                                             ListBox& model);

}  // namespace qm::platform::wx
