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
    ContainerPeer(HWND model, wxWindow* window, Scale scale)
        : model_(std::move(model)), window_(window), scale_(scale) {}

    void Sync();
    const HWND& Model() const { return model_; }
    wxWindow* Window() const { return window_; }
    const Scale& GetScale() const { return scale_; }
    wxWindow* WidgetOf(const HWND& model) const;
    void Detach();

private:
    void SyncTabs();

    HWND model_;
    wxWindow* window_;
    Scale scale_;
    std::vector<std::unique_ptr<ControlPeer>> controls_;
    TabStrip* tabs_ = nullptr;
};

}  // namespace qm::platform::wx
