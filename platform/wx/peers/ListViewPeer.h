#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/ListView.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// The peer of a model ListView (see MakeControlPeer).
std::unique_ptr<ControlPeer> MakeListViewPeer(ContainerPeer& owner, wxWindow* parent,
                                              ListView& model);

}  // namespace qm::platform::wx
