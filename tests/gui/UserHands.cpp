/*
 * Plays pointer and key input through wxUIActionSimulator, with a new simulator for each call. The
 * pointer helpers take screen points, so a caller turns a place in a widget into one with On()
 * first. ClickButton() is the exception: it calls GTK's own function, looked up by name, and moves
 * no pointer.
 */
#include "UserHands.h"

#include <wx/uiaction.h>

#include "GtkInput.h"

namespace qm::gui::test {

void Drag(wxPoint from, wxPoint to) {
    wxUIActionSimulator hands;
    hands.MouseMove(from);
    hands.MouseDown();
    // The stop halfway gives the widget motion with the button down before the pointer arrives:
    // from (10, 10) to (30, 50) it is (20, 30).
    hands.MouseMove((from + to) / 2);
    hands.MouseMove(to);
    hands.MouseUp();
}

void ClickAt(wxPoint at, int modifiers) {
    wxUIActionSimulator hands;
    hands.MouseMove(at);
    if (modifiers & wxMOD_CONTROL) {
        hands.KeyDown(WXK_CONTROL);
    }
    if (modifiers & wxMOD_SHIFT) {
        hands.KeyDown(WXK_SHIFT);
    }
    hands.MouseClick();
    // Let go after the click and in the reverse order of the presses, so that no modifier stays
    // held for later input.
    if (modifiers & wxMOD_SHIFT) {
        hands.KeyUp(WXK_SHIFT);
    }
    if (modifiers & wxMOD_CONTROL) {
        hands.KeyUp(WXK_CONTROL);
    }
}

void RightClickAt(wxPoint at) {
    wxUIActionSimulator hands;
    hands.MouseMove(at);
    hands.MouseClick(wxMOUSE_BTN_RIGHT);
}

void PressKey(int key, int modifiers) {
    wxUIActionSimulator hands;
    hands.Char(key, modifiers);
}

wxPoint On(wxWindow* widget, wxPoint offset) {
    return widget->GetScreenPosition() + offset;
}

void ClickButton(wxWindow* button) {
    auto clicked = Gtk<void (*)(void*)>("gtk_button_clicked");
    if (clicked != nullptr && button != nullptr) {
        clicked(button->GetHandle());
    }
}

}  // namespace qm::gui::test
