#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/win/Window.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

// A label, or a picture of a bitmap resource (a Static with SS_BITMAP, or
// a plain window whose text names the bitmap as "#id"); `bitmap` is the
// bitmap's resource id, or 0 for a label.
std::unique_ptr<ControlPeer> MakeStaticPeer(ContainerPeer& owner, wxWindow* parent, Window& model,
                                            int bitmap);

}  // namespace qm::platform::wx
