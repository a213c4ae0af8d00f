#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qm::host::standin {

// The IDE's own layout, kept in its settings across starts as the IDE it
// stands in for keeps its own: the add-ins' toolbar buttons (an add-in
// adds them on its first load only and finds them there from then on) and
// where the main window and its panes were. Below HKEY_CURRENT_USER.
inline constexpr char kIdeLayoutKey[] = "Software\\Microsoft\\DevStudio\\6.0\\Layout";

struct ToolbarEntry {
    int type = 0;
    std::u16string command;
    bool operator==(const ToolbarEntry&) const = default;
};

struct MainWindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int treeWidth = 0;     // the workspace pane, from the left
    int outputHeight = 0;  // the Output window, from the bottom
    bool operator==(const MainWindowPlacement&) const = default;
};

// The add-ins' buttons in toolbar order; empty before the first one.
std::vector<ToolbarEntry> StoredToolbar();
// Adds `entry` at the end unless a button of its command is kept.
void KeepToolbarButton(const ToolbarEntry& entry);

std::optional<MainWindowPlacement> StoredMainWindow();
void KeepMainWindow(const MainWindowPlacement& placement);

}  // namespace qm::host::standin
