#pragma once

#include <wx/gdicmn.h>
#include <wx/window.h>

#include "GtkInput.h"  // ClickAt(point): a plain click

// What a user's hands do on the X display: the pointer and the keys go
// through the X server's test extension, so GTK gets them as it gets a
// person's, and the widget handles them its own way.
namespace qm::gui::test {

// A press at `from` and a release at `to` (screen points), the pointer
// moving between.
void Drag(wxPoint from, wxPoint to);
// A left click at a screen point, with Ctrl or Shift held when asked.
// A click with Ctrl and Shift (wxMOD_CONTROL, wxMOD_SHIFT) held.
void ClickAt(wxPoint at, int modifiers);
void RightClickAt(wxPoint at);
// A key (a wx key code) pressed and released.
void PressKey(int key, int modifiers = 0);
// The screen point `offset` into the widget (from its top-left corner).
wxPoint On(wxWindow* widget, wxPoint offset);
// A click on a GTK button widget, as the pointer's would be.
void ClickButton(wxWindow* button);

}  // namespace qm::gui::test
