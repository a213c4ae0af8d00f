#pragma once

#include <dlfcn.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <string>

// What a user's click does to GTK's own windows (menus, native dialogs),
// reached by name in the toolkit wx has loaded; no GTK header is needed.
namespace qm::gui::test {

template <typename F>
F Gtk(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// A click with the left button at the screen point, through the X server
// (XTEST): the pointer moves there and the window under it gets the click.
bool ClickAt(wxPoint at);
// Turns the mouse wheel at the screen point by `notches` (down when
// positive), through the X server as ClickAt does.
bool WheelAt(wxPoint at, int notches);
// A click in the middle of a mapped widget (a button), the same way.
bool ClickWidget(wxWindow& widget);
// A click with the left button on the toolbar's tool at `position` (from
// 0), sent through the X server to the tool's own window: the pointer
// moves there too, as a user's does.
bool ClickTool(wxToolBar& toolbar, int position);
// Moves the pointer to the screen point (as a user's hand does).
bool MovePointer(wxPoint at);
// The pointer is over `widget` as GTK has the windows laid out now: a
// click goes to it (a page just shown is laid out at GTK's next frame, and
// a click before then goes to the window below).
bool Hovered(wxWindow& widget);
// Where an open popup menu stands on the screen; (-1, -1) while it is not
// on it.
wxPoint MenuOrigin(wxMenu& menu);
// Closes an open popup menu as Escape does (nothing chosen).
bool CancelMenu(wxMenu& menu);

// The file dialog on the screen (GTK's own window); null while none is.
void* ShownFileChooser();
// Its choice, as a user's pick in its list; GTK selects the file once it
// has read the folder (ChosenFile then names it).
bool ChooseFile(void* chooser, const std::string& path);
std::string ChosenFile(void* chooser);
// A click on the button of GTK's dialog that answers `response`.
bool RespondTo(void* dialog, int response);

// A click on item `id` of an open popup menu; false when there is none.
bool ActivateMenuItem(wxMenu& menu, int id);
// The native dialog is on the screen, so a click can reach it.
bool Mapped(wxDialog* dialog);
// A click on the button of a native dialog that answers `response`
// (GTK_RESPONSE_OK -5, _ACCEPT -3, _YES -8, _NO -9 ...).
bool Respond(wxDialog& dialog, int response);

}  // namespace qm::gui::test
