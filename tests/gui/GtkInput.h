#pragma once

#include <dlfcn.h>
#include <wx/dialog.h>
#include <wx/menu.h>

// What a user's click does to GTK's own windows (menus, native dialogs),
// reached by name in the toolkit wx has loaded; no GTK header is needed.
namespace qm::gui::test {

template <typename F>
F Gtk(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// A click on item `id` of an open popup menu; false when there is none.
bool ActivateMenuItem(wxMenu& menu, int id);
// The native dialog is on the screen, so a click can reach it.
bool Mapped(wxDialog* dialog);
// A click on the button of a native dialog that answers `response`
// (GTK_RESPONSE_OK -5, _ACCEPT -3, _YES -8, _NO -9 ...).
bool Respond(wxDialog& dialog, int response);

}  // namespace qm::gui::test
