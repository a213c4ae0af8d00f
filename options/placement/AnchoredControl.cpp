/*
 * Moves and stretches controls as their parent changes size. Each control's rectangle and its
 * parent's client area are recorded once, at construction, and Target always computes from these,
 * so repeated resizing adds up no error. A control must therefore be added while the dialog still
 * has the size it was laid out for. AnchoredLayout owns the controls and passes one deferred batch
 * through them.
 */
#include "options/placement/AnchoredControl.h"

namespace qm::options {

using namespace platform;

AnchoredControl::AnchoredControl(HWND control, unsigned anchors)
    : anchors_(anchors), control_(control), parent_(GetParent(control)) {
    GetWindowRect(control_, rect_);
    // A child window is positioned in its parent's client coordinates, so the screen rectangle is
    // converted before it is kept.
    ScreenToClient(parent_, rect_);
    GetClientRect(parent_, parentRect_);
}

AnchoredControl::AnchoredControl(HWND dialog, int controlId, unsigned anchors)
    : AnchoredControl(GetDlgItem(dialog, controlId), anchors) {}

RECT AnchoredControl::Target() const {
    RECT client;
    GetClientRect(parent_, client);
    // A client rectangle starts at 0,0, so the difference of the right edges is the change in
    // width, negative when the parent shrank.
    const int dx = client.right - parentRect_.right;
    const int dy = client.bottom - parentRect_.bottom;
    // One axis: the start and the size of the control along it.
    auto place = [](unsigned anchors, unsigned low, unsigned high, int start, int end, int delta) {
        int size = end - start;
        // With start 10, end 60 and delta 20, both edges give start 10, size 70; the high edge
        // alone gives start 30, size 50; otherwise 10 and 50 stay.
        if ((anchors & low) != 0 && (anchors & high) != 0) {
            return std::pair{start, end + delta - start};
        }
        if ((anchors & high) != 0) {
            return std::pair{end + delta - size, size};
        }
        return std::pair{start, size};
    };
    auto [x, width] = place(anchors_, kLeft, kRight, rect_.left, rect_.right, dx);
    auto [y, height] = place(anchors_, kTop, kBottom, rect_.top, rect_.bottom, dy);
    return RECT{x, y, x + width, y + height};
}

HDWP AnchoredControl::Reposition(HDWP deferral) {
    RECT target = Target();
    return DeferWindowPos(std::move(deferral), control_, HWND(), target.left, target.top,
                          target.Width(), target.Height(), SWP_NOZORDER | SWP_NOOWNERZORDER);
}

bool AnchoredControl::Reposition() {
    RECT target = Target();
    return SetWindowPos(control_, HWND(), target.left, target.top, target.Width(), target.Height(),
                        SWP_NOZORDER | SWP_NOOWNERZORDER);
}

void AnchoredLayout::Add(HWND dialog, int controlId, unsigned anchors) {
    controls_.push_back(std::make_unique<AnchoredControl>(dialog, controlId, anchors));
}

void AnchoredLayout::AddFromTemplate(const Dialog& dialog) {
    for (const auto& item : dialog.Template().items) {
        // Controls with id -1 share that id, so GetDlgItem could not tell them apart.
        if (item.anchor != 0 && item.id != -1) {
            Add(dialog.Handle(), item.id, static_cast<unsigned>(item.anchor));
        }
    }
}

bool AnchoredLayout::Reposition() {
    HDWP batch = BeginDeferWindowPos(static_cast<int>(controls_.size()));
    for (const auto& control : controls_) {
        // Each deferral may return a different handle, so the next control must use the returned
        // one.
        batch = control->Reposition(batch);
    }
    return EndDeferWindowPos(batch);
}

}  // namespace qm::options
