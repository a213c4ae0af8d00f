#include "gui/GuiCommand.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>

#include "gui/GuiApp.h"

namespace qm::gui {

int RunGuiCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string workspace = QM_DEMO_WORKSPACE;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << "usage: quillmark gui [WORKSPACE]\n\n"
                   "The stand-in IDE in desktop windows, with the add-ins switched on in the\n"
                   "registry (quillmark register) loaded. Without WORKSPACE the demo workspace.\n";
            return 0;
        }
        if (!arg.empty() && arg[0] == '-') {
            err << "quillmark gui: unknown option " << arg << "\n";
            return 2;
        }
        workspace = arg;
    }
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';  // GTK aborts on an empty one
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        err << "quillmark gui: no display (DISPLAY is not set)\n";
        return 1;
    }
    wxApp::SetInstance(new GuiApp(workspace));
    int argc = 1;
    char name[] = "quillmark";
    char* argv[] = {name, nullptr};
    return wxEntry(argc, argv);
}

}  // namespace qm::gui
