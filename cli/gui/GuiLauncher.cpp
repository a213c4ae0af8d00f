/*
 * Replaces the running process with the quillmark-gui program in the running executable's folder,
 * so control comes back to the caller only on failure.
 */
#include "cli/gui/GuiLauncher.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace qm::cli {

int LaunchGuiProgram(const std::vector<std::string>& args, std::ostream& err) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    const std::string program = (self.parent_path() / "quillmark-gui").string();
    // When the link cannot be resolved, `program` is a bare relative name; testing `ec` first
    // keeps that from being run.
    if (ec || ::access(program.c_str(), X_OK) != 0) {
        err << "quillmark gui: this build has no desktop front end (no " << program
            << "; configure with QM_WITH_GUI=ON and libwxgtk3.2-dev installed)\n";
        return 1;
    }
    std::vector<std::string> line{"quillmark-gui"};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers reach into the strings of `line`, which must stay unchanged until execv.
    for (std::string& arg : line) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    err.flush();
    ::execv(program.c_str(), argv.data());
    err << "quillmark gui: cannot run " << program << ": " << std::strerror(errno) << "\n";
    return 1;
}

}  // namespace qm::cli
