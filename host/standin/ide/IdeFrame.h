#pragma once

#include <memory>
#include <string>

#include "host/standin/ide/OutputPanes.h"
#include "platform/win/WinTypes.h"
#include "platform/win/Window.h"

namespace qm::host::standin {

// Window identifiers of the IDE's own layout: the dock bar the Output
// window sits in (one of four, by where it is docked), two frames below
// it, and the Output window's tab strip.
inline constexpr int kFirstDockBarId = 1000;
inline constexpr int kOutputFrameId = 29184;
inline constexpr int kOutputTabStripId = 59904;
// The command that clears the Output window's current pane.
inline constexpr int kClearOutputPaneCommand = 34570;
// The toolbar holding the add-ins' buttons.
inline constexpr int kToolbarId = 0xE800;

// Where the toolbar is docked: along the screen's top edge (wide) or its
// left edge (tall).
enum class ToolbarDock { Top, Left };

// The tab strip: one tab per pane, each kTabWidth pixels wide from x = 0;
// a left-button click selects the tab under it, and the window's text is
// the selected tab's name.
class OutputTabStrip : public platform::Window {
public:
    static constexpr int kTabWidth = 96;

    explicit OutputTabStrip(std::shared_ptr<OutputPanes> panes);
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    // The strip's client width: all tabs side by side.
    int ClientWidth() const;

private:
    std::shared_ptr<OutputPanes> panes_;
};

// The IDE's main window; command kClearOutputPaneCommand clears the pane
// of the selected tab.
class MainFrame : public platform::Window {
public:
    explicit MainFrame(std::shared_ptr<OutputPanes> panes);
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

private:
    std::shared_ptr<OutputPanes> panes_;
};

// The main window with the Output window docked at `dockBarId` (1000 to
// 1003), made on the calling thread, which is the IDE's thread.
struct IdeFrame {
    static constexpr int kButtonWidth = 23;
    static constexpr int kButtonHeight = 22;
    static constexpr int kToolbarThickness = 28;

    std::shared_ptr<MainFrame> main;
    std::shared_ptr<OutputTabStrip> tabStrip;
    std::shared_ptr<platform::Window> toolbar;

    // Moves the toolbar to `dock`, as long as the screen's side.
    void DockToolbar(ToolbarDock dock);
    ToolbarDock Dock() const { return dock_; }
    // The centre of the toolbar's button `index` (from 0), on the screen.
    platform::POINT ButtonCentre(std::size_t index) const;

    static IdeFrame Create(std::shared_ptr<OutputPanes> panes, int dockBarId = kFirstDockBarId);

private:
    ToolbarDock dock_ = ToolbarDock::Top;
};

}  // namespace qm::host::standin
