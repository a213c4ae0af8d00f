#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/Window.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// A child dialog (a property page): a panel with its own controls.
std::unique_ptr<ControlPeer> MakePanelPeer(ContainerPeer& owner, wxWindow* parent, Window& model);

}  // namespace qm::platform::wx
