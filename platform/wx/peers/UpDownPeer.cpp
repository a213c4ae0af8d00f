/*
 * Puts a SpinArrows widget in front of an UpDown model and turns each delta it reports into a
 * UserSpin call.
 */
#include "platform/wx/peers/UpDownPeer.h"

#include "platform/win/UpDown.h"
#include "platform/wx/DrawnControls.h"

namespace qm::platform::wx {

namespace {

class UpDownPeer : public ControlPeer {
public:
    UpDownPeer(ContainerPeer& owner, wxWindow* parent, UpDown& model)
        : ControlPeer(owner, model.Handle()) {
        widget_ = new SpinArrows(parent, [this](int delta) {
            Forward([this, delta] {
                // The lock is taken when the forwarded call runs, so a model gone by then is
                // skipped.
                if (auto target = model_.Lock()) {
                    dynamic_cast<UpDown&>(*target).UserSpin(delta);
                }
            });
        });
        BindHelp();
    }

private:
    // The peer copies no state from the model to the arrows.
    void SyncContent(Window&) override {}
};

}  // namespace

std::unique_ptr<ControlPeer> MakeUpDownPeer(ContainerPeer& owner, wxWindow* parent, UpDown& model) {
    return std::make_unique<UpDownPeer>(owner, parent, model);
}

}  // namespace qm::platform::wx
