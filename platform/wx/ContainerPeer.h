#pragma once

#include <wx/gdicmn.h>
#include <wx/window.h>

#include <memory>
#include <vector>

#include "platform/win/Window.h"
#include "platform/wx/ControlPeer.h"

namespace qm::platform::wx {

class TabStrip;

// Model pixels to wx pixels: the model lays dialog units out for its own
// dialog font, wx for the desktop's, so every rectangle is scaled by the
// ratio of the two dialog base units.
struct Scale {
    double x = 1.0;
    double y = 1.0;
    wxRect ToWx(const RECT& r) const;
    wxSize ToWx(SIZE s) const;
    SIZE ToModel(wxSize s) const;
};
Scale ScaleFor(wxWindow& window);

// The controls of one model window with children (a dialog, a property
// page, a property sheet, the splash) inside one wx window. A property
// sheet gets a notebook for its tabs.
class ContainerPeer {
public:
    // A right click on the window's background (or on a label, which
    // takes no clicks) reaches the model window at the pointer.
    ContainerPeer(HWND model, wxWindow* window, Scale scale);

    void Sync();
    const HWND& Model() const { return model_; }
    wxWindow* Window() const { return window_; }
    const Scale& GetScale() const { return scale_; }
    wxWindow* WidgetOf(const HWND& model) const;
    void Detach();
    // Screen points of the model and of the desktop, the one for the other:
    // the client areas' origins meet and the distances from them scale.
    wxPoint ToDesktop(POINT model) const;
    POINT ToModel(wxPoint desktop) const;

private:
    void SyncTabs();

    HWND model_;
    wxWindow* window_;
    Scale scale_;
    std::vector<std::unique_ptr<ControlPeer>> controls_;
    TabStrip* tabs_ = nullptr;
};

}  // namespace qm::platform::wx
