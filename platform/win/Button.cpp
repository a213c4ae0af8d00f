/*
 * Applies a user's click according to the kind of button and keeps the check state. The state
 * changes before the parent is notified, so a BN_CLICKED handler already reads the new value. For
 * a radio button the whole group is cleared, the clicked one included, and only then is it
 * checked.
 */
#include "platform/win/Button.h"

#include "platform/win/Styles.h"

namespace qm::platform {

Button::Button(int id, std::string text, DWORD style)
    : Control(kClassName, id, std::move(text), style) {}

DWORD Button::Kind() const {
    return State().style & BS_TYPEMASK;
}

bool Button::UserClick() {
    if (!UserCanAct() || Kind() == BS_GROUPBOX) {
        return false;
    }
    if (Kind() == BS_AUTOCHECKBOX) {
        check_ = check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    } else if (Kind() == BS_AUTORADIOBUTTON) {
        ClearGroup();
        check_ = BST_CHECKED;
    }
    NotifyCommand(BN_CLICKED);
    return true;
}

// A group runs from a control with WS_GROUP to the next one with it.
void Button::ClearGroup() {
    auto parent = Parent().Lock();
    if (!parent) {
        return;
    }
    const auto& siblings = parent->Children();
    std::size_t self = 0;
    while (self < siblings.size() && siblings[self].get() != this) {
        ++self;
    }
    // Walks back to the nearest control with WS_GROUP, or to the first child when none has it.
    std::size_t first = self;
    while (first > 0 && (siblings[first]->State().style & WS_GROUP) == 0) {
        --first;
    }
    for (std::size_t i = first; i < siblings.size(); ++i) {
        // The first control may itself carry WS_GROUP, so only a later one ends the group.
        if (i > first && (siblings[i]->State().style & WS_GROUP) != 0) {
            break;
        }
        auto* radio = dynamic_cast<Button*>(siblings[i].get());
        if (radio != nullptr && radio->Kind() == BS_AUTORADIOBUTTON) {
            radio->check_ = BST_UNCHECKED;
        }
    }
}

}  // namespace qm::platform
