/*
 * Builds menus in memory, looks up their items by position and turns a user's choice into a
 * command id. A menu is a tree of shared nodes: a popup item holds its submenu, so a handle from
 * GetSubMenu refers to the same object its parent holds. ParseMenu builds such a tree from text,
 * one statement per line. TrackPopupMenu sends a menu through the modal hook and checks the answer
 * with HasCommand before it returns or posts it; there 0 stands for no choice.
 */
#include "platform/win/Menu.h"

#include <charconv>

#include "platform/win/DialogTemplate.h"
#include "platform/win/ModalHook.h"

namespace qm::platform {

// A grayed popup is skipped with everything below it, so an enabled item inside it does not count.
// A popup's own id is not compared, only the items of its submenu.
bool Menu::HasCommand(UINT id) const {
    for (const auto& item : items_) {
        if ((item.flags & (MF_SEPARATOR | MF_GRAYED)) != 0) {
            continue;
        }
        if (item.popup ? item.popup->HasCommand(id) : item.id == id) {
            return true;
        }
    }
    return false;
}

HMENU CreatePopupMenu() {
    return std::make_shared<Menu>();
}

bool AppendMenu(const HMENU& menu, UINT flags, UINT id, const std::string& text) {
    if (!menu) {
        return false;
    }
    menu->Append(Menu::Item{id, (flags & MF_SEPARATOR) ? std::string() : text, flags, nullptr});
    return true;
}

HMENU GetSubMenu(const HMENU& menu, int position) {
    if (!menu || position < 0 || position >= GetMenuItemCount(menu)) {
        return nullptr;
    }
    return menu->Items()[static_cast<std::size_t>(position)].popup;
}

// -1 tells a null menu from an empty one, which gives 0.
int GetMenuItemCount(const HMENU& menu) {
    return menu ? static_cast<int>(menu->Items().size()) : -1;
}

// The same value, 4294967295, stands for a popup, a null menu and a position out of range.
UINT GetMenuItemID(const HMENU& menu, int position) {
    if (!menu || position < 0 || position >= GetMenuItemCount(menu)) {
        return static_cast<UINT>(-1);
    }
    const auto& item = menu->Items()[static_cast<std::size_t>(position)];
    return item.popup ? static_cast<UINT>(-1) : item.id;
}

std::string GetMenuString(const HMENU& menu, int position) {
    if (!menu || position < 0 || position >= GetMenuItemCount(menu)) {
        return {};
    }
    return menu->Items()[static_cast<std::size_t>(position)].text;
}

int TrackPopupMenu(const HMENU& menu, UINT flags, int x, int y, HWND owner) {
    if (!menu) {
        return 0;
    }
    ModalRequest request;
    request.kind = ModalKind::PopupMenu;
    request.window = owner;
    request.menu = menu.get();
    request.x = x;
    request.y = y;
    // The result can be ignored: with no hook `request.answer` keeps its 0, which reads as no
    // choice below.
    RunModalHook(request);
    UINT chosen = static_cast<UINT>(request.answer);
    if (chosen != 0 && !menu->HasCommand(chosen)) {
        chosen = 0;  // a hook cannot choose what the menu does not offer
    }
    if (flags & TPM_RETURNCMD) {
        return static_cast<int>(chosen);
    }
    if (chosen != 0 && (flags & TPM_NONOTIFY) == 0) {
        PostMessage(owner, WM_COMMAND, chosen, 0);
    }
    return chosen != 0;
}

StatusOr<MenuResource> ParseMenu(std::string_view text, const std::string& file) {
    int line = 0;
    int id = 0;
    auto fail = [&](const std::string& why) {
        return Status::Error(file + ":" + std::to_string(line) + ": " + why);
    };
    // The whole word must be a positive int: "300" passes, while "30x", "0" and "99999999999"
    // fail. Refusing 0 keeps it free to mean no choice in TrackPopupMenu.
    auto number = [](const std::string& word, int& value) {
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        return ec == std::errc() && end == word.data() + word.size() && value > 0;
    };
    std::vector<HMENU> open;  // the menu and the popups being filled
    bool header = false;
    while (!text.empty()) {
        ++line;
        std::size_t end = text.find('\n');
        std::string_view current = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::vector<std::string> words;
        std::vector<bool> quoted;
        if (!SplitTemplateLine(current, words, quoted)) {
            return fail("a quote is not closed");
        }
        if (words.empty()) {
            continue;
        }
        const std::string& verb = words[0];
        if (!header) {
            if (verb != "menu" || words.size() != 2 || !number(words[1], id)) {
                return fail("expected: menu id");
            }
            header = true;
            open.push_back(CreatePopupMenu());
        } else if (verb == "popup" && words.size() == 2 && quoted[1]) {
            // The popup is shared by its parent item and `open`, so the statements that follow
            // fill it in place until its `end`.
            HMENU popup = CreatePopupMenu();
            open.back()->Append(Menu::Item{0, words[1], MF_POPUP, popup});
            open.push_back(popup);
        } else if (verb == "item" && words.size() == 3 && quoted[2]) {
            int command = 0;
            if (!number(words[1], command)) {
                return fail("bad item id '" + words[1] + "'");
            }
            AppendMenu(open.back(), MF_STRING, static_cast<UINT>(command), words[2]);
        } else if (verb == "separator" && words.size() == 1) {
            AppendMenu(open.back(), MF_SEPARATOR, 0, "");
        } else if (verb == "end" && words.size() == 1 && open.size() > 1) {
            // The root menu is never popped here: with it alone open, an `end` falls through to
            // the error below.
            open.pop_back();
        } else {
            return fail("unknown menu statement '" + verb + "'");
        }
    }
    if (!header) {
        return fail("no menu statement");
    }
    if (open.size() > 1) {
        return fail("a popup is not ended");
    }
    return MenuResource{id, open.front()};
}

}  // namespace qm::platform
