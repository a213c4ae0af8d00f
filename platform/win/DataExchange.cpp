/*
 * Moves values between a dialog's controls and the program's variables, in the direction Saving()
 * gives, and checks what the user entered. Each DDX_ function looks up its control, which the
 * exchange remembers; a DDV_ check reports on or limits that remembered control, so it must
 * directly follow the DDX_ call for the same value. After the first failure the remaining DDX_ and
 * DDV_ calls do nothing, so one message is shown at most. Saved values go through Assign, and
 * RollBack runs the recorded undo steps.
 */
#include "platform/win/DataExchange.h"

#include <charconv>

#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"
#include "platform/win/Geometry.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Styles.h"

namespace qm::platform {

HWND DataExchange::PrepareControl(int id) {
    last_ = dialog_.GetDlgItem(id);
    return last_;
}

void DataExchange::Fail(const std::string& message) {
    // Set even in quiet mode, so that the later steps still stop.
    failed_ = true;
    if (quiet_) {
        return;
    }
    MessageBox(dialog_.Handle(), message, kDataExchangeCaption, MB_OK | MB_ICONEXCLAMATION);
    SetFocus(last_);
    auto control = last_.Lock();
    if (auto* edit = dynamic_cast<Edit*>(control.get())) {
        edit->SetSel(0, -1);
    }
}

void DataExchange::RollBack() {
    // Newest first, so a variable changed twice ends with its earliest value.
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
        (*it)();
    }
    undo_.clear();
}

namespace {
// Null when the exchange has failed, the control does not exist or it is not a T; callers then
// skip their step. Returning before the lookup also leaves the control that failed as the last
// one.
template <typename T>
T* Prepare(DataExchange& dx, int id) {
    if (dx.Failed()) {
        return nullptr;
    }
    auto window = dx.PrepareControl(id).Lock();
    return dynamic_cast<T*>(window.get());
}

// Accepts one whole decimal integer with blanks around it and an optional plus sign: " +12 " gives
// 12. Empty text, "12a" and numbers too large for an int are refused.
bool ReadInt(const std::string& text, int& value) {
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) {
        return false;
    }
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    if (*first == '+') {
        ++first;
    }
    auto [stop, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && stop == last;
}
}  // namespace

void DDX_Text(DataExchange& dx, int id, std::string& value) {
    if (Prepare<Window>(dx, id) == nullptr) {
        return;
    }
    if (dx.Saving()) {
        dx.Assign(value, GetWindowText(dx.LastControl()));
    } else if (GetWindowText(dx.LastControl()) != value) {
        SetWindowText(dx.LastControl(), value);
    }
}

void DDX_Text(DataExchange& dx, int id, int& value) {
    if (Prepare<Window>(dx, id) == nullptr) {
        return;
    }
    if (!dx.Saving()) {
        std::string text = std::to_string(value);
        if (GetWindowText(dx.LastControl()) != text) {
            SetWindowText(dx.LastControl(), text);
        }
        return;
    }
    // Read into a local first, so that text which is no integer leaves `value` untouched.
    int read = 0;
    if (!ReadInt(GetWindowText(dx.LastControl()), read)) {
        dx.Fail("Please enter an integer.");
        return;
    }
    dx.Assign(value, read);
}

void DDX_Check(DataExchange& dx, int id, int& value) {
    if (auto* button = Prepare<Button>(dx, id)) {
        if (dx.Saving()) {
            dx.Assign(value, static_cast<int>(button->GetCheck()));
        } else {
            button->SetCheck(value);
        }
    }
}

// `value` is the zero-based position of the checked button among the radio buttons from `id` up to
// the next sibling with WS_GROUP. Saving gives -1 when none is checked; loading -1 clears them
// all.
void DDX_Radio(DataExchange& dx, int id, int& value) {
    auto* first = Prepare<Button>(dx, id);
    auto parent = first ? first->Parent().Lock() : nullptr;
    if (!parent) {
        return;
    }
    const auto& siblings = parent->Children();
    bool inGroup = false;
    int index = 0;
    int checked = -1;
    for (const auto& sibling : siblings) {
        if (sibling.get() == first) {
            // The first button usually carries WS_GROUP itself, so it is matched before the style
            // is tested; otherwise the group would end where it starts.
            inGroup = true;
        } else if (inGroup && (sibling->State().style & WS_GROUP) != 0) {
            break;
        }
        auto* radio = dynamic_cast<Button*>(sibling.get());
        // Other controls inside the group take no number: with a radio button, a label and a radio
        // button, the second radio button is 1.
        if (!inGroup || radio == nullptr || radio->Kind() != BS_AUTORADIOBUTTON) {
            continue;
        }
        if (dx.Saving()) {
            if (radio->GetCheck() == BST_CHECKED) {
                checked = index;
            }
        } else {
            radio->SetCheck(index == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++index;
    }
    if (dx.Saving()) {
        dx.Assign(value, checked);
    }
}

void DDX_CBString(DataExchange& dx, int id, std::string& value) {
    if (auto* combo = Prepare<ComboBox>(dx, id)) {
        if (dx.Saving()) {
            dx.Assign(value, combo->Text());
        } else if (combo->SelectString(-1, value) == CB_ERR) {
            // No list item begins with the value, so it is given to the combo box as plain text.
            combo->SetText(value);
        }
    }
}

void DDX_CBIndex(DataExchange& dx, int id, int& index) {
    if (auto* combo = Prepare<ComboBox>(dx, id)) {
        if (dx.Saving()) {
            dx.Assign(index, static_cast<int>(combo->GetCurSel()));
        } else {
            combo->SetCurSel(index);
        }
    }
}

void DDV_MaxChars(DataExchange& dx, const std::string& value, int count) {
    if (dx.Failed()) {
        return;
    }
    if (dx.Saving()) {
        if (value.size() > static_cast<std::size_t>(count)) {
            dx.Fail("Please enter no more than " + std::to_string(count) + " characters.");
        }
        return;
    }
    // Loading has nothing to check; it sets the limit on the control instead, if that is an edit
    // field or a combo box.
    auto control = dx.LastControl().Lock();
    if (auto* edit = dynamic_cast<Edit*>(control.get())) {
        edit->LimitText(static_cast<std::size_t>(count));
    } else if (auto* combo = dynamic_cast<ComboBox*>(control.get())) {
        combo->LimitText(static_cast<std::size_t>(count));
    }
}

void DDV_MinMaxInt(DataExchange& dx, int value, int min, int max) {
    // Only saved values are checked, so a variable already out of range is still shown.
    if (dx.Failed() || !dx.Saving()) {
        return;
    }
    // Both bounds are allowed: with 1 and 8, the values 1 and 8 pass while 0 and 9 fail.
    if (value < min || value > max) {
        dx.Fail("Please enter an integer between " + std::to_string(min) + " and " +
                std::to_string(max) + ".");
    }
}

}  // namespace qm::platform
