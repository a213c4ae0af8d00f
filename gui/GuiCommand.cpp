/*
 * Turns the command line into a GuiStart, checks that there is a display, and hands control to
 * wxEntry, which runs the event loop. Parsing comes first, so help and usage errors are answered
 * without a display. A folder argument is resolved to a workspace or to a list of sources before
 * the app object takes the settings over. The codes set here are 0 for help, 2 for a bad command
 * line and 1 for no display.
 */
#include "gui/GuiCommand.h"

#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "gui/GuiApp.h"
#include "gui/NativeWindow.h"
#include "platform/text/Ascii.h"

namespace qm::gui {

namespace {

constexpr char kUsage[] =
    "usage: quillmark gui [WORKSPACE] [--program PATH [--break LOCATION]] [-- ARGS...]\n\n"
    "The stand-in IDE in desktop windows, with the add-ins switched on in the\n"
    "registry (quillmark register) loaded. WORKSPACE is a .dsw or .dsp, or a\n"
    "folder: its workspace when it holds one, else its C and C++ sources are\n"
    "opened in editors. Without WORKSPACE and --program the demo workspace.\n\n"
    "  --program PATH     start PATH under gdb (Debug > Start Program...), with ARGS\n"
    "  --break LOCATION   and run it to LOCATION (a function or FILE:LINE): the\n"
    "                     editor shows the stopped line, where the STL Debug\n"
    "                     button walks the container at the caret\n";

// The extension is lowered before comparing, so MAIN.CPP matches ".cpp"; the entries of the list
// must be lower case and carry their dot.
bool HasExtension(const std::filesystem::path& path, std::initializer_list<const char*> list) {
    const std::string extension = platform::AsciiLower(path.extension().string());
    return std::any_of(list.begin(), list.end(),
                       [&](const char* wanted) { return extension == wanted; });
}

// A folder as `quillmark gui` opens it: its first workspace (then project)
// file, else its sources; `note` says which when it is not a workspace.
void OpenFolder(const std::filesystem::path& folder, GuiStart& start, std::string& note) {
    std::vector<std::filesystem::path> entries;
    std::error_code ec;
    // With the error code a folder that cannot be opened gives an empty range instead of an
    // exception, and so ends in the note with 0 sources. Subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec)) {
            entries.push_back(entry.path());
        }
    }
    // Directory order is unspecified, so sorting makes "first" repeatable. Of a.dsp, b.dsw and
    // c.dsw the loops take b.dsw, because the kind is tried before the name.
    std::sort(entries.begin(), entries.end());
    for (const char* kind : {".dsw", ".dsp"}) {
        for (const auto& entry : entries) {
            if (HasExtension(entry, {kind})) {
                start.workspace = entry.string();
                return;
            }
        }
    }
    // It still holds the folder's path, which the app would otherwise try to open as a workspace.
    start.workspace.clear();
    for (const auto& entry : entries) {
        if (HasExtension(entry, {".c", ".cpp", ".cxx", ".cc", ".h", ".hpp", ".inl"})) {
            start.files.push_back(entry.string());
        }
    }
    note = folder.string() + " holds no workspace (.dsw) or project (.dsp): the IDE starts " +
           "without one, with the folder's " + std::to_string(start.files.size()) +
           " sources in editors (Debug > Start Program... runs a program)";
}

}  // namespace

int RunGuiCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    GuiStart start;
    bool workspaceGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        }
        // What follows belongs to the program, even words that look like options here.
        if (arg == "--") {
            for (std::size_t rest = i + 1; rest < args.size(); ++rest) {
                start.arguments += (start.arguments.empty() ? "" : " ") + args[rest];
            }
            break;
        }
        if (arg == "--program" || arg == "--break") {
            if (i + 1 == args.size()) {
                err << "quillmark gui: " << arg << " needs a value\n";
                return 2;
            }
            (arg == "--program" ? start.program : start.breakAt) = args[++i];
            continue;
        }
        if (!arg.empty() && arg[0] == '-') {
            err << "quillmark gui: unknown option " << arg << "\n";
            return 2;
        }
        // The last plain argument wins. An empty one counts as given, which starts the IDE without
        // the demo workspace.
        start.workspace = arg;
        workspaceGiven = true;
    }
    if (!start.breakAt.empty() && start.program.empty()) {
        err << "quillmark gui: --break needs --program\n";
        return 2;
    }
    if (!workspaceGiven && start.program.empty()) {
        start.workspace = QM_DEMO_WORKSPACE;
    }
    std::error_code ec;
    if (workspaceGiven && std::filesystem::is_directory(start.workspace, ec)) {
        std::string note;
        OpenFolder(start.workspace, start, note);
        if (!note.empty()) {
            err << "quillmark gui: " << note << "\n";
        }
    }
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';  // GTK aborts on an empty one
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        err << "quillmark gui: no display (DISPLAY is not set)\n";
        return 1;
    }
    // The check above has made sure that DISPLAY is set when WAYLAND_DISPLAY is not, so getenv
    // does not return null here.
    if (!set("WAYLAND_DISPLAY") && !CanOpenDisplay(std::getenv("DISPLAY"))) {
        err << "quillmark gui: no display (cannot open DISPLAY " << std::getenv("DISPLAY") << ")\n";
        return 1;
    }
    // wxEntry uses this instance instead of creating one and deletes it at its end. It gets just a
    // program name, so wx does not parse the user's arguments again.
    wxApp::SetInstance(new GuiApp(std::move(start)));
    int argc = 1;
    char name[] = "quillmark";
    char* argv[] = {name, nullptr};
    return wxEntry(argc, argv);
}

}  // namespace qm::gui
