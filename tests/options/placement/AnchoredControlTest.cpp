/*
 * Checks that anchored controls move or stretch with their dialog. The first test resizes a dialog
 * whose layout takes the anchors from its template and repositions on WM_SIZE. The second sets the
 * anchors of a single control by hand and applies them through a deferred batch. Both record the
 * rectangles at the original size and compare with those after each resize.
 */
#include <gtest/gtest.h>

#include "options/placement/AnchoredControl.h"
#include "platform/win/UserInput.h"
#include "res/embed/Resources.h"

namespace qm::options {
namespace {

using platform::RECT;

// The viewer's window, with its anchors taken from its template and the
// layout repositioned on every WM_SIZE, as the viewer does it.
class ResizableDialog : public platform::Dialog {
public:
    ResizableDialog() : Dialog(105) {}
    AnchoredLayout layout;

protected:
    bool OnInitDialog() override {
        // Done when the dialog is initialised, because the controls exist by then and still have
        // their template positions.
        layout.AddFromTemplate(*this);
        return Dialog::OnInitDialog();
    }
    void OnSize(platform::UINT, int, int) override { layout.Reposition(); }
};

// Converts to the client coordinates of the dialog, so the results depend on where a control sits
// in the dialog and not on where the dialog is on the screen.
RECT ClientRectOf(platform::HWND dialog, int id) {
    RECT rect;
    platform::GetWindowRect(platform::GetDlgItem(dialog, id), rect);
    platform::ScreenToClient(dialog, rect);
    return rect;
}

TEST(AnchoredControlTest, AnchorsFollowTheEdgesThroughAResizeBothWays) {
    res::Install();
    ResizableDialog dialog;
    ASSERT_TRUE(dialog.Create());
    platform::HWND window = dialog.Handle();
    EXPECT_EQ(dialog.layout.Controls().size(), 16u);  // every control but the two none
    const RECT list = ClientRectOf(window, 261);      // anchors 15
    const RECT cancel = ClientRectOf(window, 2);      // anchors 6
    const RECT label = ClientRectOf(window, 241);     // no anchor
    RECT outer;
    platform::GetWindowRect(window, outer);
    // Both steps start from the original size, so the second one shrinks the window by 150 in
    // fact, from +120 to -30. An error carried over from the first step would show up here.
    for (int delta : {120, -30}) {
        SCOPED_TRACE(delta);
        ASSERT_TRUE(platform::SetWindowPos(window, platform::HWND(), 0, 0, outer.Width() + delta,
                                           outer.Height() + delta, platform::SWP_NOMOVE));
        // Held at all four edges: the top left corner stays and the bottom right one follows, so
        // the control stretches.
        EXPECT_EQ(ClientRectOf(window, 261),
                  (RECT{list.left, list.top, list.right + delta, list.bottom + delta}));
        // Held at the top and right: it moves sideways and keeps its size.
        EXPECT_EQ(ClientRectOf(window, 2),
                  (RECT{cancel.left + delta, cancel.top, cancel.right + delta, cancel.bottom}));
        EXPECT_EQ(ClientRectOf(window, 241), label);
    }
}

TEST(AnchoredControlTest, EachAnchorPairMovesOrStretches) {
    res::Install();
    // A plain dialog without a layout, so nothing but the control under test moves anything.
    platform::Dialog dialog(116);
    ASSERT_TRUE(dialog.Create());
    platform::HWND window = dialog.Handle();
    const RECT before = ClientRectOf(window, 214);
    struct Case {
        unsigned anchors;
        RECT expected;
    };
    const int d = 40;
    // The anchors are bits, as the rectangles show: 1 holds the left edge, 2 the right, 4 the top
    // and 8 the bottom. For example 11 is 1 + 2 + 8, so the control gets 40 wider and moves down
    // by 40 without getting taller.
    const Case cases[] = {
        {5, before},
        {15, {before.left, before.top, before.right + d, before.bottom + d}},
        {6, {before.left + d, before.top, before.right + d, before.bottom}},
        {9, {before.left, before.top + d, before.right, before.bottom + d}},
        {10, {before.left + d, before.top + d, before.right + d, before.bottom + d}},
        {11, {before.left, before.top + d, before.right + d, before.bottom + d}},
        {7, {before.left, before.top, before.right + d, before.bottom}},
    };
    RECT outer;
    platform::GetWindowRect(window, outer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchors);
        // Puts the window and then the control back to their starting places, since the previous
        // case has changed both.
        platform::SetWindowPos(window, platform::HWND(), 0, 0, outer.Width(), outer.Height(),
                               platform::SWP_NOMOVE);
        platform::SetWindowPos(dialog.GetDlgItem(214), platform::HWND(), before.left, before.top,
                               before.Width(), before.Height(), 0);
        // Made while the window has its old size, because the distances to the edges are kept from
        // there. Made after the resize, it would have nothing to correct.
        AnchoredControl control(window, 214, c.anchors);
        platform::SetWindowPos(window, platform::HWND(), 0, 0, outer.Width() + d,
                               outer.Height() + d, platform::SWP_NOMOVE);
        // Room for one window is enough here. The handle that comes back is the one to go on with,
        // since deferring can replace the batch.
        platform::HDWP batch = control.Reposition(platform::BeginDeferWindowPos(1));
        ASSERT_TRUE(batch);
        EXPECT_EQ(ClientRectOf(window, 214), before);  // not yet: the batch is pending
        ASSERT_TRUE(platform::EndDeferWindowPos(batch));
        EXPECT_EQ(ClientRectOf(window, 214), c.expected);
    }
}

}  // namespace
}  // namespace qm::options
