/*
 * Hosts a child dialog by nesting a second ContainerPeer inside a wxPanel. Syncing, widget lookup
 * and detaching are passed down to that inner container, which works on the same model handle as
 * this peer.
 */
#include "platform/wx/peers/PanelPeer.h"

#include <wx/panel.h>

#include <memory>

#include "platform/wx/ContainerPeer.h"

namespace qm::platform::wx {

namespace {

// A child dialog (a property page): a panel with its own controls.
class PanelPeer : public ControlPeer {
public:
    PanelPeer(ContainerPeer& owner, wxWindow* parent, Window& model)
        : ControlPeer(owner, model.Handle()) {
        auto* panel = new wxPanel(parent, wxID_ANY);
        widget_ = panel;
        inner_ = std::make_unique<ContainerPeer>(model.Handle(), panel, owner.GetScale());
    }
    wxWindow* WidgetOf(const HWND& model) const override {
        // The panel answers for its own handle; any other handle is looked up among the nested
        // controls.
        return model == model_ ? widget_ : inner_->WidgetOf(model);
    }
    void Detach() override {
        // Both levels must detach, since the inner container was given the model's handle as well.
        ControlPeer::Detach();
        inner_->Detach();
    }

private:
    void SyncContent(Window&) override { inner_->Sync(); }

    std::unique_ptr<ContainerPeer> inner_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakePanelPeer(ContainerPeer& owner, wxWindow* parent, Window& model) {
    return std::make_unique<PanelPeer>(owner, parent, model);
}

}  // namespace qm::platform::wx
