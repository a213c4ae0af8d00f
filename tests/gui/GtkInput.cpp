/*
 * Gives tests the input of a user at the GTK and X level, through C functions that Gtk<> looks up
 * by name. For clicks, a widget's centre is worked out in screen coordinates, MovePointer puts the
 * pointer there and PressButtonAt sends the button events. Menus and dialogs are told directly to
 * cancel, activate or respond. Success means that the request was made, not that its effect is
 * already visible, so callers wait for that themselves. The compiler cannot check the signatures
 * written here against the C functions, so they must match exactly.
 */
#include "GtkInput.h"

namespace qm::gui::test {

namespace {

// GTK fills this through a pointer, so it must keep the layout of GtkAllocation: four ints in this
// order.
struct Allocation {
    int x;
    int y;
    int width;
    int height;
};

}  // namespace

namespace {

// Presses and releases X button `button` `times` at the screen point.
// XTEST presses the button where the pointer is, as the X server finds the
// window under it: the press reaches whatever a user's would.
bool PressButtonAt(wxPoint at, unsigned button, int times) {
    auto xdisplay = Gtk<void* (*)()>("gdk_x11_get_default_xdisplay");
    auto press = Gtk<int (*)(void*, unsigned, int, unsigned long)>("XTestFakeButtonEvent");
    auto flush = Gtk<int (*)(void*)>("XFlush");
    // MovePointer stands last, so the pointer stays where it is when a needed function was not
    // found.
    if (xdisplay == nullptr || press == nullptr || flush == nullptr || !MovePointer(at)) {
        return false;
    }
    void* display = xdisplay();
    bool sent = true;
    for (int i = 0; i < times; ++i) {
        // The third argument is 1 for a press and 0 for a release, the last a delay in
        // milliseconds. After a failed call the && skips the events that remain.
        sent = sent && press(display, button, 1, 0) != 0 && press(display, button, 0, 0) != 0;
    }
    // The events may still sit in Xlib's buffer; without the flush they could reach the server
    // only at some later request.
    flush(display);
    return sent;
}

}  // namespace

bool ClickAt(wxPoint at) {
    return PressButtonAt(at, 1, 1);
}

bool WheelAt(wxPoint at, int notches) {
    // X reports a wheel's notch as a click of button 4 (up) or 5 (down).
    return PressButtonAt(at, notches > 0 ? 5 : 4, notches > 0 ? notches : -notches);
}

namespace {

// The centre of a widget on the screen, as the X server has it now (wx
// keeps a top-level window's place from the last move it heard of).
bool CentreOf(void* widget, wxPoint& centre) {
    auto windowOf = Gtk<void* (*)(void*)>("gtk_widget_get_window");
    auto allocation = Gtk<void (*)(void*, Allocation*)>("gtk_widget_get_allocation");
    auto origin = Gtk<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    void* window = widget != nullptr && windowOf != nullptr ? windowOf(widget) : nullptr;
    if (window == nullptr || allocation == nullptr || origin == nullptr) {
        return false;
    }
    Allocation place{};
    allocation(widget, &place);
    int x = 0;
    int y = 0;
    origin(window, &x, &y);
    // Origin of the window on the screen, plus the widget's place in it, plus half its size: a
    // window at (100, 50) with a widget at (10, 5) of 40 by 20 gives (130, 65). On failure centre
    // is left untouched.
    centre = wxPoint(x + place.x + place.width / 2, y + place.y + place.height / 2);
    return true;
}

}  // namespace

bool ClickWidget(wxWindow& widget) {
    auto mapped = Gtk<int (*)(void*)>("gtk_widget_get_mapped");
    wxPoint centre;
    // The mapped test comes before the rest, so a widget that is not on the screen is refused
    // without moving the pointer.
    return mapped != nullptr && mapped(widget.m_widget) != 0 && CentreOf(widget.m_widget, centre) &&
           ClickAt(centre);
}

bool ClickTool(wxToolBar& toolbar, int position) {
    auto nth = Gtk<void* (*)(void*, int)>("gtk_toolbar_get_nth_item");
    auto child = Gtk<void* (*)(void*)>("gtk_bin_get_child");
    if (nth == nullptr || child == nullptr) {
        return false;
    }
    void* item = nth(toolbar.GTKGetToolbar(), position);
    wxPoint centre;
    // The item is only a container and its child is the button to hit. A position out of range
    // gives a null item, and an item with no child makes CentreOf fail; both return false.
    return item != nullptr && CentreOf(child(item), centre) && ClickAt(centre);
}

void* ShownFileChooser() {
    // wx makes its file dialog from GTK's own, which wx does not list
    // among its top-level windows: found among GTK's.
    auto list = Gtk<void* (*)()>("gtk_window_list_toplevels");
    auto next = Gtk<void* (*)(void*, unsigned)>("g_list_nth_data");
    auto length = Gtk<unsigned (*)(void*)>("g_list_length");
    auto release = Gtk<void (*)(void*)>("g_list_free");
    auto type = Gtk<unsigned long (*)()>("gtk_file_chooser_dialog_get_type");
    auto is = Gtk<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    auto mapped = Gtk<int (*)(void*)>("gtk_widget_get_mapped");
    if (list == nullptr || next == nullptr || length == nullptr || release == nullptr ||
        type == nullptr || is == nullptr || mapped == nullptr) {
        return nullptr;
    }
    void* windows = list();
    void* found = nullptr;
    for (unsigned i = 0; i < length(windows) && found == nullptr; ++i) {
        void* window = next(windows, i);
        // Both tests are needed: a chooser may exist without being on the screen, and other GTK
        // windows are listed as well.
        if (is(window, type()) != 0 && mapped(window) != 0) {
            found = window;
        }
    }
    // Frees the list alone, not the windows in it. The result is borrowed from GTK and is good
    // only while the dialog lives.
    release(windows);
    return found;
}

bool ChooseFile(void* chooser, const std::string& path) {
    auto set = Gtk<int (*)(void*, const char*)>("gtk_file_chooser_set_filename");
    return chooser != nullptr && set != nullptr && set(chooser, path.c_str()) != 0;
}

std::string ChosenFile(void* chooser) {
    auto get = Gtk<char* (*)(void*)>("gtk_file_chooser_get_filename");
    auto release = Gtk<void (*)(void*)>("g_free");
    char* name = chooser != nullptr && get != nullptr ? get(chooser) : nullptr;
    if (name == nullptr) {
        return {};
    }
    std::string chosen(name);
    // GTK hands over the string, which must go back through g_free, and only after it has been
    // copied. An empty result means that no file is chosen or there is no chooser.
    release(name);
    return chosen;
}

// For dialogs known only by their GTK pointer, such as the one from ShownFileChooser; Respond does
// the same for a wxDialog.
bool RespondTo(void* dialog, int response) {
    auto respond = Gtk<void (*)(void*, int)>("gtk_dialog_response");
    if (dialog == nullptr || respond == nullptr) {
        return false;
    }
    respond(dialog, response);
    return true;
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
    // Waits until the X server has carried out the warp, so that a press sent next lands at the
    // new place.
    flush(display());
    return true;
}

bool Hovered(wxWindow& widget) {
    auto display = Gtk<void* (*)()>("gdk_display_get_default");
    auto seat = Gtk<void* (*)(void*)>("gdk_display_get_default_seat");
    auto pointer = Gtk<void* (*)(void*)>("gdk_seat_get_pointer");
    auto windowAt = Gtk<void* (*)(void*, int*, int*)>("gdk_device_get_window_at_position");
    auto owner = Gtk<void (*)(void*, void**)>("gdk_window_get_user_data");
    auto parent = Gtk<void* (*)(void*)>("gtk_widget_get_parent");
    if (display == nullptr || seat == nullptr || pointer == nullptr || windowAt == nullptr ||
        owner == nullptr || parent == nullptr || display() == nullptr) {
        return false;
    }
    // Null when the pointer is over no window of this application; the loop below then does not
    // run and the answer is false.
    void* window = windowAt(pointer(seat(display())), nullptr, nullptr);
    void* under = nullptr;
    if (window != nullptr) {
        owner(window, &under);
    }
    // The widget's own window, or one of a part of it (an entry's text).
    for (; under != nullptr; under = parent(under)) {
        // Going up through the parents makes a container count as hovered when the pointer is over
        // one of its children.
        if (under == widget.GetHandle()) {
            return true;
        }
    }
    return false;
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
    // GTK shows a menu inside a popup window of its own, and it is that window's corner that is
    // wanted. Until it is mapped the result is (-1, -1), which callers tell apart by x being
    // negative.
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
    // FindItem also searches submenus, and gives null for an unknown id.
    wxMenuItem* item = menu.FindItem(id);
    if (activate == nullptr || item == nullptr) {
        return false;
    }
    // The final 1 has GTK close the menu once the item is activated.
    activate(menu.m_menu, item->GetMenuItem(), 1);
    return true;
}

bool Mapped(wxDialog* dialog) {
    auto mapped = Gtk<int (*)(void*)>("gtk_widget_get_mapped");
    // Accepts null, so a condition can ask about a dialog that has not been made yet.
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
