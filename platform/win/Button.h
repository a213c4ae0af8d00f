#pragma once

#include "platform/win/Control.h"

namespace qm::platform {

inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

// Push button, check box, radio button or group box, by its BS_ style.
class Button : public Control {
public:
    static constexpr const char* kClassName = "Button";

    Button(int id, std::string text, DWORD style);

    DWORD Kind() const;
    int GetCheck() const { return check_; }
    void SetCheck(int check) { check_ = check; }

    // A click: a check box toggles, a radio button checks itself and clears
    // the others of its group; then BN_CLICKED goes to the parent. False
    // when the user cannot reach the button (disabled or hidden).
    bool UserClick();

private:
    void ClearGroup();

    int check_ = BST_UNCHECKED;
};

}  // namespace qm::platform
