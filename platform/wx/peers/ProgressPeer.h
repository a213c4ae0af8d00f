#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/ProgressBar.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// A progress bar as a wx gauge.
std::unique_ptr<ControlPeer> MakeProgressPeer(ContainerPeer& owner, wxWindow* parent,
                                              ProgressBar& model);

}  // namespace qm::platform::wx
