#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win/Window.h"

namespace qm::platform {

class Dialog;

// One run of a dialog's DoDataExchange: members to controls, or controls
// to members with validation. The first value refused shows a message box,
// puts the focus on its control and stops the rest of the run.
class DataExchange {
public:
    // `quiet`: a refused value shows no box and moves no focus (a dialog
    // that is going reads its controls so).
    DataExchange(Dialog& dialog, bool saveAndValidate, bool quiet = false)
        : dialog_(dialog), saveAndValidate_(saveAndValidate), quiet_(quiet) {}

    bool Saving() const { return saveAndValidate_; }
    bool Failed() const { return failed_; }
    Dialog& Owner() { return dialog_; }
    // The control the next value belongs to; dead when there is none.
    HWND PrepareControl(int id);
    HWND LastControl() const { return last_; }
    // Refuses the value: message box, focus on the last control.
    void Fail(const std::string& message);

    // Gives `member` the value read from its control, keeping what it held
    // so that RollBack can give it back.
    template <typename T>
    void Assign(T& member, T value) {
        undo_.push_back([&member, old = member] { member = old; });
        member = std::move(value);
    }
    // Every member assigned in this exchange holds its value from before.
    void RollBack();

private:
    Dialog& dialog_;
    bool saveAndValidate_;
    bool quiet_;
    bool failed_ = false;
    HWND last_;
    std::vector<std::function<void()>> undo_;
};

// The caption of the refusal boxes.
inline constexpr const char* kDataExchangeCaption = "Quillmark";

void DDX_Text(DataExchange& dx, int id, std::string& value);
// A decimal integer; anything else is refused with "Please enter an integer.".
void DDX_Text(DataExchange& dx, int id, int& value);
void DDX_Check(DataExchange& dx, int id, int& value);
// The index of the checked button of the group that begins with `id`; -1
// when none is checked.
void DDX_Radio(DataExchange& dx, int id, int& value);
// A combo box's edit text.
void DDX_CBString(DataExchange& dx, int id, std::string& value);
void DDX_CBIndex(DataExchange& dx, int id, int& index);

// Loading sets the control's text limit; saving refuses a longer text.
void DDV_MaxChars(DataExchange& dx, const std::string& value, int count);
// Saving refuses a value outside min..max.
void DDV_MinMaxInt(DataExchange& dx, int value, int min, int max);

}  // namespace qm::platform
