#include "Window.h"

/* NOTE: the window keeps no handle of its own
   while it is hidden; Show() creates it
   and Hide() destroys it again. */
Window::Window(int width, int height) : width_(width), height_(height) {}

int Window::Run() {
    // NOTE: the message loop
    //   ends when the last window closes.
    return 0;
}
