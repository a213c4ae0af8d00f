/*
 * Reaches the native GTK widgets behind wx menus and dialogs through GTK functions looked up by
 * name, and returns false when the function or the menu item isn't found.
 */
#include "GtkInput.h"

namespace qm::gui::test {

bool ActivateMenuItem(wxMenu& menu, int id) {
    auto activate = Gtk<void (*)(void*, void*, int)>("gtk_menu_shell_activate_item");
    wxMenuItem* item = menu.FindItem(id);
    if (activate == nullptr || item == nullptr) {
        return false;
    }
    // The 1 makes GTK close the menu once the item is activated.
    activate(menu.m_menu, item->GetMenuItem(), 1);
    return true;
}

bool Mapped(wxDialog* dialog) {
    auto mapped = Gtk<int (*)(void*)>("gtk_widget_get_mapped");
    return dialog != nullptr && mapped != nullptr && mapped(dialog->m_widget) != 0;
}

bool Respond(wxDialog& dialog, int response) {
    auto respond = Gtk<void (*)(void*, int)>("gtk_dialog_response");
    if (respond == nullptr) {
        return false;
    }
    respond(dialog.m_widget, response);
    return true;
}

}  // namespace qm::gui::test
