#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/OutputCheck.h"
#include "cli/addin/AddInVerbs.h"
#include "cli/gui/GuiLauncher.h"
#include "cli/module/ModuleVerb.h"
#include "cli/options/OptionsVerb.h"
#include "cli/settings/SettingsCommand.h"
#include "cli/stl/StlVerb.h"
#include "cli/update/CheckUpdateVerb.h"
#include "cli/view/ViewVerb.h"

namespace {

const char* kUsage = R"(usage: quillmark VERB [options]

Quillmark finds marked lines ("// NOTE: " and other keywords) in the source
files of a Visual C++ workspace and lists them as compiler-style lines.

verbs:
  view [WORKSPACE]   list the findings (quillmark view --help for options)
  reparse WORKSPACE  the add-in's Reparse and View in the stand-in IDE: print
                     its Output pane (quillmark reparse --help)
  tabify WORKSPACE   the add-in's Tabify all: leading spaces to tabs in every
                     source file; prints the files changed
  untabify WORKSPACE the add-in's Untabify all: leading tabs to spaces
                     (quillmark tabify --help)
  settings ...       list, get, set or delete stored settings
                     (quillmark settings --help)
  options [WORKSPACE]
                     print the option sheet's pages as the Options command
                     shows them (quillmark options --help)
  stl PROGRAM ...    walk a container of a program stopped in gdb
                     (quillmark stl --help)
  check-update       ask the update server for a newer release or beta
                     (quillmark check-update --help)
  gui [WORKSPACE]    the stand-in IDE with the add-in in desktop windows
                     (quillmark gui --help)
  register           register the add-in module and switch it on in the IDE
  unregister         remove the add-in module's registration
  help               show this text
  version            show the version

Run "quillmark VERB --help" for the options of a verb. Every verb that
reads settings takes --registry FILE: the settings file for that run
(default $QUILLMARK_REGISTRY, else $XDG_CONFIG_HOME/quillmark/registry.reg).
)";

// Ends the process with what was printed written out, leaving what a verb
// kept (a database, a loaded module and a thread a time limit gave up on)
// to the end of the process instead of freeing or waiting for it.
[[noreturn]] void ExitLeavingTheRest(int code) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    std::string verb = args.front();
    args.erase(args.begin());
    if (verb == "view") {
        std::shared_ptr<void> database;
        const int code =
            qm::cli::RunViewVerb(args, qm::cli::FindAddInModule(argv[0]), std::cout, std::cerr,
                                 ::isatty(STDERR_FILENO) == 1, {}, &database);
        ExitLeavingTheRest(code);
    }
    if (verb == "reparse") {
        std::shared_ptr<void> loaded;
        const int code = qm::cli::CheckedOutput(
            qm::cli::RunReparseVerb(args, argv[0], std::cout, std::cerr, &loaded), std::cout,
            std::cerr, verb);
        if (loaded) {
            ExitLeavingTheRest(code);
        }
        return code;
    }
    if (verb == "tabify" || verb == "untabify") {
        return qm::cli::CheckedOutput(
            qm::cli::RunTabifyVerb(verb, args, argv[0], std::cout, std::cerr), std::cout, std::cerr,
            verb);
    }
    if (verb == "settings") {
        return qm::cli::RunSettingsCommand(args, std::cout, std::cerr);
    }
    if (verb == "stl") {
        return qm::cli::RunStlVerb(args, argv[0], std::cout, std::cerr,
                                   ::isatty(STDERR_FILENO) == 1);
    }
    if (verb == "check-update") {
        return qm::cli::RunCheckUpdateVerb(args, std::cin, std::cout, std::cerr,
                                           ::isatty(STDIN_FILENO) == 1);
    }
    if (verb == "options") {
        return qm::cli::RunOptionsVerb(args, argv[0], std::cout, std::cerr);
    }
    if (verb == "gui") {
        std::cout.flush();  // the desktop program takes over this process
        return qm::cli::LaunchGuiProgram(args, std::cerr);
    }
    if (verb == "register" || verb == "unregister") {
        return qm::cli::RunModuleVerb(verb, args, argv[0], std::cout, std::cerr);
    }
    if (verb == "help" || verb == "--help" || verb == "-h") {
        std::cout << kUsage;
        return qm::cli::CheckedOutput(0, std::cout, std::cerr, "help");
    }
    if (verb == "version" || verb == "--version") {
        std::cout << "quillmark " << QM_VERSION << "\n";
        return qm::cli::CheckedOutput(0, std::cout, std::cerr, "version");
    }
    std::cerr << "quillmark: unknown verb \"" << verb << "\"\n\n" << kUsage;
    return 2;
}
