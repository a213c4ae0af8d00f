#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/ListView.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// A report-style list view as a virtual wx list control, which reads its
// rows straight from the model.
std::unique_ptr<ControlPeer> MakeListViewPeer(ContainerPeer& owner, wxWindow* parent,
                                              ListView& model);

}  // namespace qm::platform::wx
