#include "GtkInput.h"

namespace qm::gui::test {

namespace {

struct Allocation {
    int x;
    int y;
    int width;
    int height;
};

}  // namespace

bool ClickTool(wxToolBar& toolbar, int position) {
    // XTEST presses the button where the pointer is, as the X server
    // finds the window under it: the click reaches whatever a user's would.
    auto nth = Gtk<void* (*)(void*, int)>("gtk_toolbar_get_nth_item");
    auto child = Gtk<void* (*)(void*)>("gtk_bin_get_child");
    auto windowOf = Gtk<void* (*)(void*)>("gtk_widget_get_window");
    auto allocation = Gtk<void (*)(void*, Allocation*)>("gtk_widget_get_allocation");
    auto origin = Gtk<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    auto xdisplay = Gtk<void* (*)()>("gdk_x11_get_default_xdisplay");
    auto press = Gtk<int (*)(void*, unsigned, int, unsigned long)>("XTestFakeButtonEvent");
    auto flush = Gtk<int (*)(void*)>("XFlush");
    if (nth == nullptr || child == nullptr || windowOf == nullptr || allocation == nullptr ||
        origin == nullptr || xdisplay == nullptr || press == nullptr || flush == nullptr) {
        return false;
    }
    void* item = nth(toolbar.GTKGetToolbar(), position);
    void* button = item != nullptr ? child(item) : nullptr;
    void* window = button != nullptr ? windowOf(button) : nullptr;
    if (window == nullptr) {
        return false;
    }
    Allocation place{};
    allocation(button, &place);
    int x = 0;
    int y = 0;
    origin(window, &x, &y);
    if (!MovePointer(wxPoint(x + place.x + place.width / 2, y + place.y + place.height / 2))) {
        return false;
    }
    void* display = xdisplay();
    const bool sent = press(display, 1, 1, 0) != 0 && press(display, 1, 0, 0) != 0;
    flush(display);
    return sent;
}

bool MovePointer(wxPoint at) {
    auto display = Gtk<void* (*)()>("gdk_display_get_default");
    auto seat = Gtk<void* (*)(void*)>("gdk_display_get_default_seat");
    auto pointer = Gtk<void* (*)(void*)>("gdk_seat_get_pointer");
    auto screen = Gtk<void* (*)(void*)>("gdk_display_get_default_screen");
    auto warp = Gtk<void (*)(void*, void*, int, int)>("gdk_device_warp");
    auto flush = Gtk<void (*)(void*)>("gdk_display_sync");
    if (display == nullptr || seat == nullptr || pointer == nullptr || screen == nullptr ||
        warp == nullptr || flush == nullptr || display() == nullptr) {
        return false;
    }
    warp(pointer(seat(display())), screen(display()), at.x, at.y);
    flush(display());
    return true;
}

wxPoint MenuOrigin(wxMenu& menu) {
    auto top = Gtk<void* (*)(void*)>("gtk_widget_get_toplevel");
    auto mapped = Gtk<int (*)(void*)>("gtk_widget_get_mapped");
    auto windowOf = Gtk<void* (*)(void*)>("gtk_widget_get_window");
    auto origin = Gtk<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    if (top == nullptr || mapped == nullptr || windowOf == nullptr || origin == nullptr ||
        menu.m_menu == nullptr) {
        return wxPoint(-1, -1);
    }
    void* popup = top(menu.m_menu);
    void* window = popup != nullptr && mapped(popup) != 0 ? windowOf(popup) : nullptr;
    if (window == nullptr) {
        return wxPoint(-1, -1);
    }
    wxPoint at;
    origin(window, &at.x, &at.y);
    return at;
}

bool CancelMenu(wxMenu& menu) {
    auto cancel = Gtk<void (*)(void*)>("gtk_menu_shell_cancel");
    if (cancel == nullptr || menu.m_menu == nullptr) {
        return false;
    }
    cancel(menu.m_menu);
    return true;
}

bool ActivateMenuItem(wxMenu& menu, int id) {
    auto activate = Gtk<void (*)(void*, void*, int)>("gtk_menu_shell_activate_item");
    wxMenuItem* item = menu.FindItem(id);
    if (activate == nullptr || item == nullptr) {
        return false;
    }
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
