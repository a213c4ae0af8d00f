#pragma once

#include <memory>
#include <vector>

#include "platform/win/Dialog.h"
#include "platform/win/Geometry.h"

namespace qm::options {

// A control that keeps to chosen edges of its parent's client area while
// the parent is resized. Anchors: 1 left, 2 right, 4 top, 8 bottom; left
// and right together stretch it, right alone moves it (the same for top
// and bottom). Every use names at least one edge of each pair.
class AnchoredControl {
public:
    enum Anchor : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

    AnchoredControl(platform::HWND control, unsigned anchors);
    AnchoredControl(platform::HWND dialog, int controlId, unsigned anchors);
    virtual ~AnchoredControl() = default;

    // Adds the move for the parent's current size to a batch and returns
    // the batch.
    virtual platform::HDWP Reposition(platform::HDWP deferral);
    // Moves the control at once; false when it is gone.
    bool Reposition();

    platform::HWND Control() const { return control_; }
    unsigned Anchors() const { return anchors_; }

private:
    platform::RECT Target() const;

    unsigned anchors_;
    platform::HWND control_;
    platform::HWND parent_;
    platform::RECT rect_;        // the control in the parent's client coordinates
    platform::RECT parentRect_;  // the parent's client rectangle
};

// A dialog's layout list: one AnchoredControl per control, repositioned
// together in one batch of deferred moves.
class AnchoredLayout {
public:
    void Add(platform::HWND dialog, int controlId, unsigned anchors);
    // Every control of the dialog's template with an anchor.
    void AddFromTemplate(const platform::Dialog& dialog);
    bool Reposition();
    const std::vector<std::unique_ptr<AnchoredControl>>& Controls() const { return controls_; }

private:
    std::vector<std::unique_ptr<AnchoredControl>> controls_;
};

}  // namespace qm::options
