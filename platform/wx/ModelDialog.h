#pragma once

#include <wx/dialog.h>

#include <functional>
#include <memory>

#include "platform/win/Window.h"
#include "platform/wx/ContainerPeer.h"

namespace qm::platform::wx {

// A top-level model window (dialog, property sheet, splash) as a wx dialog:
// its frame from the window's styles, its client area scaled from the
// model's, the user's resizing handed to the model (whose anchored layout
// moves the controls) within the minimum size the model asks for, and the
// close box as the model's.
class ModelDialog : public wxDialog {
public:
    ModelDialog(wxWindow* parent, Window& model);

    const HWND& Model() const { return peer_->Model(); }
    void Sync();
    wxWindow* WidgetOf(const HWND& model) const { return peer_->WidgetOf(model); }
    // While it runs modally: what says that the model has ended it.
    void SetEnded(std::function<bool()> ended) { ended_ = std::move(ended); }
    bool Ended() const { return ended_ && ended_(); }
    // A point of the model's screen on the desktop's, and back, scaled as
    // the controls are.
    wxPoint ToDesktop(POINT model) const { return peer_->ToDesktop(model); }
    POINT ToModel(wxPoint desktop) const { return peer_->ToModel(desktop); }
    // The model window is gone: forget it (see ControlPeer::Detach).
    void Detach();

private:
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnCharHook(wxKeyEvent& event);

    std::unique_ptr<ContainerPeer> peer_;
    std::function<bool()> ended_;
    SIZE client_{-1, -1};
    POINT placed_;  // where the window was last put, or found moved to
    bool sizing_ = false;
};

}  // namespace qm::platform::wx
