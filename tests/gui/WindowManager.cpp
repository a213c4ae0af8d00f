/*
 * Starts a window manager as a child process and waits for it to take over the display, calling
 * Xlib through pointers looked up at run time. Start() opens a connection of its own, asks for
 * property changes on the root window, forks, and then loops over three steps: look for the
 * announcement, look whether the child ended, sleep until an event or a short timeout. The
 * connection lasts only for that wait, while pid_ carries the child on to the destructor, which
 * ends and reaps it.
 */
#include "WindowManager.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "GtkInput.h"

namespace qm::gui::test {

namespace {

// Xlib as GTK has loaded it; no X header is needed.
using Display = void;
using XWindow = unsigned long;
using Atom = unsigned long;
constexpr long kPropertyChangeMask = 1L << 22;
constexpr Atom kAnyPropertyType = 0;

// The pointers are looked up when the struct is built, and Loaded() must hold before one of them
// is called.
struct Xlib {
    Display* (*open)(const char*) = Gtk<Display* (*)(const char*)>("XOpenDisplay");
    int (*close)(Display*) = Gtk<int (*)(Display*)>("XCloseDisplay");
    XWindow (*root)(Display*) = Gtk<XWindow (*)(Display*)>("XDefaultRootWindow");
    Atom (*atom)(Display*, const char*,
                 int) = Gtk<Atom (*)(Display*, const char*, int)>("XInternAtom");
    int (*select)(Display*, XWindow, long) = Gtk<int (*)(Display*, XWindow, long)>("XSelectInput");
    int (*pending)(Display*) = Gtk<int (*)(Display*)>("XPending");
    int (*next)(Display*, void*) = Gtk<int (*)(Display*, void*)>("XNextEvent");
    int (*fd)(Display*) = Gtk<int (*)(Display*)>("XConnectionNumber");
    int (*flush)(Display*) = Gtk<int (*)(Display*)>("XFlush");
    int (*free)(void*) = Gtk<int (*)(void*)>("XFree");
    int (*property)(Display*, XWindow, Atom, long, long, int, Atom, Atom*, int*, unsigned long*,
                    unsigned long*, unsigned char**) =
        Gtk<int (*)(Display*, XWindow, Atom, long, long, int, Atom, Atom*, int*, unsigned long*,
                    unsigned long*, unsigned char**)>("XGetWindowProperty");

    bool Loaded() const {
        return open && close && root && atom && select && pending && next && fd && flush && free &&
               property;
    }
};

// The manager announces itself on the root window once it manages the screen.
bool Announced(const Xlib& x, Display* display, Atom check) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // Reads one 32-bit unit of any type from offset 0 and leaves the property in place. Xlib
    // reports success (0) for a property that does not exist, with a count of 0, so the status
    // alone would not do.
    const int status = x.property(display, x.root(display), check, 0, 1, 0, kAnyPropertyType, &type,
                                  &format, &count, &left, &data);
    if (data != nullptr) {
        x.free(data);
    }
    return status == 0 && count > 0;
}

}  // namespace

bool WindowManager::Start(const std::string& name, std::string& error) {
    const Xlib x;
    const char* displayName = std::getenv("DISPLAY");
    if (!x.Loaded() || displayName == nullptr) {
        error = "no X display to manage";
        return false;
    }
    Display* display = x.open(displayName);
    if (display == nullptr) {
        error = std::string("cannot open display ") + displayName;
        return false;
    }
    // The 0 makes the atom when no client has named it yet; with 1, a new display would give no
    // atom to look for.
    const Atom check = x.atom(display, "_NET_SUPPORTING_WM_CHECK", 0);
    // Every change on the root window wakes the wait below.
    x.select(display, x.root(display), kPropertyChangeMask);
    // Xlib buffers requests, so this sends the subscription on its way before the manager exists
    // and can change anything.
    x.flush(display);
    pid_ = fork();
    if (pid_ == 0) {
        std::vector<char*> argv{const_cast<char*>(name.c_str()), const_cast<char*>("--sm-disable"),
                                nullptr};
        // Returns only on failure. _exit() then leaves without running the parent's exit handlers
        // or writing its buffers a second time, and 127 is the code the loop below reads as not
        // installed.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool up = false;
    while (pid_ > 0 && !(up = Announced(x, display, check))) {
        int status = 0;
        // WNOHANG gives 0 while the child runs. Once it is reaped its pid may go to another
        // process, so pid_ returns to -1 and the destructor signals nobody.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error = name + (WIFEXITED(status) && WEXITSTATUS(status) == 127
                                ? ": not installed (scripts/packages.txt)"
                                : ": ended before it managed the screen");
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            error = name + ": did not manage the screen within 30 s";
            break;
        }
        // Woken by a property change; now and then to see whether it ended.
        pollfd wake{x.fd(display), POLLIN, 0};
        poll(&wake, 1, 100);
        // XNextEvent writes a whole XEvent, 24 longs or 192 bytes on a 64-bit system, which fits.
        // The contents are not looked at, but the queue must be emptied before the property is
        // checked again.
        std::vector<char> event(256);
        while (x.pending(display) > 0) {
            x.next(display, event.data());
        }
    }
    x.close(display);
    return up;
}

WindowManager::~WindowManager() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Waits without a limit, so the manager is gone and leaves no zombie when the destructor
        // returns.
        waitpid(pid_, &status, 0);
    }
}

}  // namespace qm::gui::test
