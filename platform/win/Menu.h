#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status/Status.h"
#include "platform/win/Window.h"

namespace qm::platform {

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;

inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

class Menu;
using HMENU = std::shared_ptr<Menu>;

// A menu: items with a command id and a text, separators and popups.
class Menu {
public:
    struct Item {
        UINT id = 0;
        std::string text;
        UINT flags = MF_STRING;
        HMENU popup;
    };

    const std::vector<Item>& Items() const { return items_; }
    void Append(Item item) { items_.push_back(std::move(item)); }
    // The ids a user can choose (enabled items, popups included).
    bool HasCommand(UINT id) const;

private:
    std::vector<Item> items_;
};

HMENU CreatePopupMenu();
bool AppendMenu(const HMENU& menu, UINT flags, UINT id, const std::string& text);
HMENU GetSubMenu(const HMENU& menu, int position);
int GetMenuItemCount(const HMENU& menu);
UINT GetMenuItemID(const HMENU& menu, int position);
std::string GetMenuString(const HMENU& menu, int position);

// Shows `menu` at screen point (x, y) for `owner` and waits for a choice
// through the modal hook (none: no item, logged). With TPM_RETURNCMD the
// chosen id is returned (0 for none); otherwise WM_COMMAND is posted to the
// owner unless TPM_NONOTIFY, and the result is whether an item was chosen.
int TrackPopupMenu(const HMENU& menu, UINT flags, int x, int y, HWND owner);

// Reads the text form of a menu (res/menus/*.menu):
//   menu 122
//   popup "View"
//     item 300 "Show &All..."
//     separator
//   end
// A failure's reason reads "file:line: reason".
struct MenuResource {
    int id = 0;
    HMENU menu;
};
StatusOr<MenuResource> ParseMenu(std::string_view text, const std::string& file);

}  // namespace qm::platform
