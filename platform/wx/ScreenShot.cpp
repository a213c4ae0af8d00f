/*
 * Finds the GDK functions at run time by name, copies an area of the root window into a pixbuf and
 * writes that to a file.
 */
#include "platform/wx/ScreenShot.h"

#include <dlfcn.h>

namespace qm::platform::wx {

bool SaveScreenArea(const wxRect& area, const std::string& path) {
    // Looked up in the loaded GTK, so nothing here links GDK itself.
    using RootWindow = void* (*)();
    using FromWindow = void* (*)(void*, int, int, int, int);
    using Save = int (*)(void*, const char*, const char*, void**, ...);
    using Unref = void (*)(void*);
    auto root = reinterpret_cast<RootWindow>(dlsym(RTLD_DEFAULT, "gdk_get_default_root_window"));
    auto grab = reinterpret_cast<FromWindow>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
    auto save = reinterpret_cast<Save>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_save"));
    auto unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    // dlsym gives null for a name that no loaded library has, so all four are checked before the
    // first call.
    if (root == nullptr || grab == nullptr || save == nullptr || unref == nullptr) {
        return false;
    }
    void* pixels = grab(root(), area.x, area.y, area.width, area.height);
    if (pixels == nullptr) {
        return false;
    }
    void* error = nullptr;
    // The null after &error ends the variable list of save options, here empty.
    const bool saved = save(pixels, path.c_str(), "png", &error, nullptr) != 0;
    // The grab returns a new reference that belongs to the caller, so it is released whether or
    // not the save worked.
    unref(pixels);
    return saved;
}

}  // namespace qm::platform::wx
