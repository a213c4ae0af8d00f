/*
 * Builds the IDE's window tree and turns two messages into actions on the Output panes. The tab
 * strip and the main window share one OutputPanes, so the tab last clicked decides which pane the
 * clear command empties. Create makes each parent before its children, because a child needs its
 * parent's handle. DockToolbar records the side it docked to, and ButtonCentre lays out the
 * buttons by that record.
 */
#include "host/standin/ide/IdeFrame.h"

#include "host/standin/identity/StandinIdentity.h"
#include "platform/win/Geometry.h"
#include "platform/win/MouseMessages.h"
#include "platform/win/WinTypes.h"

namespace qm::host::standin {

using namespace platform;

// The base is initialised before the member, so the selected name is read from `panes` before the
// pointer is moved away.
OutputTabStrip::OutputTabStrip(std::shared_ptr<OutputPanes> panes)
    : Window("SysTabControl32", kOutputTabStripId, panes->Selected()), panes_(std::move(panes)) {}

int OutputTabStrip::ClientWidth() const {
    return static_cast<int>(panes_->Names().size()) * kTabWidth;
}

LRESULT OutputTabStrip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN && (wParam & MK_LBUTTON) != 0) {
        int x = GET_X_LPARAM(lParam);
        // The lower bound matters because division rounds toward zero: x = -5 would otherwise
        // select tab 0. With seven panes the width is 672, and x = 200 gives 200 / 96 = 2, the
        // third tab.
        if (x >= 0 && x < ClientWidth()) {
            panes_->Select(static_cast<std::size_t>(x / kTabWidth));
            SetText(panes_->Selected());
        }
        return 0;
    }
    return Window::WindowProc(message, wParam, lParam);
}

MainFrame::MainFrame(std::shared_ptr<OutputPanes> panes)
    : Window("Afx:MainFrame", 0, StandinTitle()), panes_(std::move(panes)) {}

LRESULT MainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The command identifier is the low word of wParam; the high word can carry a notification
    // code, so it is masked off.
    if (message == WM_COMMAND && (wParam & 0xFFFF) == kClearOutputPaneCommand) {
        panes_->Clear(panes_->Selected());
        return 0;
    }
    return Window::WindowProc(message, wParam, lParam);
}

IdeFrame IdeFrame::Create(std::shared_ptr<OutputPanes> panes, int dockBarId) {
    IdeFrame frame;
    frame.main = Window::Create<MainFrame>(HWND(), panes);
    auto dock = Window::Create<Window>(frame.main->Handle(), "AfxControlBar", dockBarId, "");
    auto outer = Window::Create<Window>(dock->Handle(), "AfxFrameOrView", kOutputFrameId, "Output");
    auto inner = Window::Create<Window>(outer->Handle(), "AfxWnd", kOutputFrameId, "");
    frame.tabStrip = Window::Create<OutputTabStrip>(inner->Handle(), panes);
    MoveWindow(frame.tabStrip->Handle(), 0, 0, frame.tabStrip->ClientWidth(), 24);
    frame.toolbar = Window::Create<Window>(frame.main->Handle(), "ToolbarWindow32", kToolbarId, "");
    frame.toolbar->State().style |= WS_CHILD;
    for (const auto& window : std::initializer_list<std::shared_ptr<Window>>{
             dock, outer, inner, frame.tabStrip, frame.toolbar}) {
        window->SetVisible(true);
    }
    frame.DockToolbar(ToolbarDock::Top);
    return frame;
}

void IdeFrame::DockToolbar(ToolbarDock dock) {
    dock_ = dock;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (dock == ToolbarDock::Top) {
        MoveWindow(toolbar->Handle(), 0, 0, width, kToolbarThickness);
    } else {
        // The left dock starts one thickness down and is shortened by as much: a screen 1080 high
        // gives a bar from y = 28, 1052 tall.
        MoveWindow(toolbar->Handle(), 0, kToolbarThickness, kToolbarThickness,
                   height - kToolbarThickness);
    }
}

POINT IdeFrame::ButtonCentre(std::size_t index) const {
    RECT bar;
    GetWindowRect(toolbar->Handle(), bar);
    const int i = static_cast<int>(index);
    if (dock_ == ToolbarDock::Top) {
        // Button 2 in the top dock lies 4 + 2 * 23 + 11 = 61 right of the bar's corner and 3 + 11
        // = 14 below it.
        return POINT{bar.left + 4 + i * kButtonWidth + kButtonWidth / 2,
                     bar.top + 3 + kButtonHeight / 2};
    }
    return POINT{bar.left + 3 + kButtonWidth / 2,
                 bar.top + 4 + i * kButtonHeight + kButtonHeight / 2};
}

}  // namespace qm::host::standin
