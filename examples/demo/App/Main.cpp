// Demo application: the entry point.
#include "Window.h"

int main(int argc, char** argv) {
    // NOTE: the command line is ignored for now;
    // a later version reads the window size from it.
    Window window(640, 480);
    return window.Run();  // NOTE: Run returns the exit code
}
