/*
 * Calls GTK, GDK and Xlib functions found by name at run time instead of through their headers.
 * Each function looks its symbols up on every call, tests them for null before the first use, and
 * does nothing or returns a fallback when one is absent. The signatures are written by hand in the
 * casts and nothing checks them, so they must match the C libraries exactly.
 */
#include "gui/NativeWindow.h"

#include <dlfcn.h>

namespace qm::gui {

void RealizeBeforeShow(wxWindow& frame) {
    // Reached in the toolkit wx has loaded: no GTK header is needed.
    auto realize = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_realize"));
    if (realize != nullptr && frame.m_widget != nullptr) {
        realize(frame.m_widget);
    }
}

}  // namespace qm::gui

namespace qm::gui {

namespace {

template <typename F>
F Toolkit(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// GtkAllocation: a widget's place in its GDK window.
struct Allocation {
    // GTK fills this in through a pointer, so the order and type of the four fields must stay
    // those of GtkAllocation.
    int x;
    int y;
    int width;
    int height;
};

}  // namespace

wxRect ToolScreenRect(wxToolBar& toolbar, int position) {
    auto nth = Toolkit<void* (*)(void*, int)>("gtk_toolbar_get_nth_item");
    auto allocation = Toolkit<void (*)(void*, Allocation*)>("gtk_widget_get_allocation");
    auto windowOf = Toolkit<void* (*)(void*)>("gtk_widget_get_window");
    auto origin = Toolkit<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    if (nth == nullptr || allocation == nullptr || windowOf == nullptr || origin == nullptr ||
        toolbar.GTKGetToolbar() == nullptr || position < 0) {
        return {};
    }
    void* item = nth(toolbar.GTKGetToolbar(), position);
    void* window = item != nullptr ? windowOf(item) : nullptr;
    // Null when there is no item at the position or the item has no GDK window yet.
    if (window == nullptr) {
        return {};
    }
    Allocation place{};
    allocation(item, &place);
    int x = 0;
    int y = 0;
    origin(window, &x, &y);
    // The allocation is relative to the GDK window and the origin is on the screen: origin (100,
    // 50) with allocation (8, 2, 24, 24) gives (108, 52, 24, 24).
    return wxRect(x + place.x, y + place.y, place.width, place.height);
}

}  // namespace qm::gui

namespace qm::gui {

bool CanOpenDisplay(const char* name) {
    auto open = Toolkit<void* (*)(const char*)>("XOpenDisplay");
    auto close = Toolkit<int (*)(void*)>("XCloseDisplay");
    if (open == nullptr || close == nullptr) {
        return true;  // not X: the toolkit finds out for itself
    }
    void* display = open(name);
    if (display == nullptr) {
        return false;
    }
    close(display);
    return true;
}

}  // namespace qm::gui

namespace qm::gui {

void KeepScrollBarsShown(wxWindow& scrolled) {
    auto type = Toolkit<unsigned long (*)()>("gtk_scrolled_window_get_type");
    auto is = Toolkit<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    auto overlay = Toolkit<void (*)(void*, int)>("gtk_scrolled_window_set_overlay_scrolling");
    // The type check comes first because the overlay call accepts only a GtkScrolledWindow; other
    // widgets are left as they are.
    if (type != nullptr && is != nullptr && overlay != nullptr && scrolled.m_widget != nullptr &&
        is(scrolled.m_widget, type()) != 0) {
        overlay(scrolled.m_widget, 0);
    }
}

}  // namespace qm::gui
