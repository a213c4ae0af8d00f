/*
 * Stores the toolbar's buttons and the main window's place as two text values under kIdeLayoutKey,
 * and parses them back. Nothing is cached between calls, so each read goes to the registry and
 * each write replaces a whole value. The formats are plain text that the readers and writers here
 * must agree on, so a change to one side needs the same change to the other.
 */
#include "host/standin/ide/IdeLayout.h"

#include <algorithm>
#include <sstream>

#include "platform/registry/RegistryText.h"
#include "platform/text/Encoding.h"

namespace qm::host::standin {

using namespace platform;

namespace {

constexpr char kToolbarValue[] = "AddInToolbar";
constexpr char kMainWindowValue[] = "MainWindow";

}  // namespace

std::vector<ToolbarEntry> StoredToolbar() {
    // One button a line: its type, a space, its command.
    std::vector<ToolbarEntry> entries;
    // A missing value reads as empty text and so gives an empty list, not an error.
    std::istringstream lines(
        RegGetText(HKEY_CURRENT_USER, kIdeLayoutKey, kToolbarValue).value_or(std::string()));
    std::string line;
    while (std::getline(lines, line)) {
        const auto space = line.find(' ');
        // The first space alone splits the line, so a command may hold spaces itself: "2 Run All"
        // gives type 2 and command "Run All". A line with no space, or with nothing after it, is
        // passed over.
        if (space == std::string::npos || space + 1 == line.size()) {
            continue;
        }
        ToolbarEntry entry;
        entry.type = std::atoi(line.substr(0, space).c_str());
        entry.command = NarrowToUtf16(line.substr(space + 1));
        entries.push_back(std::move(entry));
    }
    return entries;
}

void KeepToolbarButton(const ToolbarEntry& entry) {
    std::vector<ToolbarEntry> entries = StoredToolbar();
    // The command alone identifies a button: an entry with a kept command and another type changes
    // nothing.
    if (std::any_of(entries.begin(), entries.end(),
                    [&](const ToolbarEntry& kept) { return kept.command == entry.command; })) {
        return;
    }
    entries.push_back(entry);
    std::string text;
    for (const ToolbarEntry& kept : entries) {
        text += std::to_string(kept.type) + " " + Utf16ToUtf8(kept.command) + "\n";
    }
    RegSetText(HKEY_CURRENT_USER, kIdeLayoutKey, kToolbarValue, text);
}

std::optional<MainWindowPlacement> StoredMainWindow() {
    auto text = RegGetText(HKEY_CURRENT_USER, kIdeLayoutKey, kMainWindowValue);
    if (!text) {
        return std::nullopt;
    }
    MainWindowPlacement placement;
    std::istringstream numbers(*text);
    numbers >> placement.x >> placement.y >> placement.width >> placement.height >>
        placement.treeWidth >> placement.outputHeight;
    // The stream fails when fewer than six numbers could be read, so a cut-off value counts as
    // none stored. x and y may be negative; a width or height of zero or less is refused.
    if (!numbers || placement.width <= 0 || placement.height <= 0) {
        return std::nullopt;
    }
    return placement;
}

void KeepMainWindow(const MainWindowPlacement& placement) {
    std::ostringstream numbers;
    numbers << placement.x << ' ' << placement.y << ' ' << placement.width << ' '
            << placement.height << ' ' << placement.treeWidth << ' ' << placement.outputHeight;
    RegSetText(HKEY_CURRENT_USER, kIdeLayoutKey, kMainWindowValue, numbers.str());
}

}  // namespace qm::host::standin
