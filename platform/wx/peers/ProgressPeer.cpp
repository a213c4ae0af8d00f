/*
 * Shows a progress bar model in a wxGauge, one way only: no events are bound. Each sync shifts the
 * model's range to start at zero, as a gauge has no lower bound.
 */
#include "platform/wx/peers/ProgressPeer.h"

#include <wx/gauge.h>

#include <algorithm>

#include "platform/win/ProgressBar.h"

namespace qm::platform::wx {

namespace {

class ProgressPeer : public ControlPeer {
public:
    ProgressPeer(ContainerPeer& owner, wxWindow* parent, ProgressBar& model)
        : ControlPeer(owner, model.Handle()) {
        gauge_ = new wxGauge(parent, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize,
                             wxGA_HORIZONTAL | wxGA_SMOOTH);
        widget_ = gauge_;
    }

private:
    void SyncContent(Window& model) override {
        auto& bar = dynamic_cast<ProgressBar&>(model);
        // Low 20, High 120 and Position 70 give range 100 and value 50. An empty or reversed range
        // becomes 1.
        const int range = std::max(1, bar.High() - bar.Low());
        if (gauge_->GetRange() != range) {
            gauge_->SetRange(range);
        }
        // The range is set first because a gauge's value must lie within it; positions outside Low
        // to High stop at the ends.
        const int value = std::clamp(bar.Position() - bar.Low(), 0, range);
        if (gauge_->GetValue() != value) {
            gauge_->SetValue(value);
        }
    }

    wxGauge* gauge_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeProgressPeer(ContainerPeer& owner, wxWindow* parent,
                                              ProgressBar& model) {
    return std::make_unique<ProgressPeer>(owner, parent, model);
}

}  // namespace qm::platform::wx
