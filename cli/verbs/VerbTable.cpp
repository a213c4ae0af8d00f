/*
 * Holds the program's table of verbs and the small adapters that fit their differing run functions
 * to the one signature a Verb carries. An adapter picks what its verb needs from the VerbCall,
 * binds the standard streams, and returns the exit code or ends the process itself. Some adapters
 * wrap the run in CheckedOutput, others hand the code on as they get it. The usage text is built
 * from the same table, so a new entry appears in the help by itself.
 */
#include "cli/verbs/VerbTable.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "cli/OutputCheck.h"
#include "cli/addin/AddInVerbs.h"
#include "cli/codeblocks/CodeBlocksVerb.h"
#include "cli/gui/GuiLauncher.h"
#include "cli/module/ModuleVerb.h"
#include "cli/options/OptionsVerb.h"
#include "cli/settings/SettingsCommand.h"
#include "cli/stl/StlVerb.h"
#include "cli/update/CheckUpdateVerb.h"
#include "cli/view/ViewOptions.h"
#include "cli/view/ViewVerb.h"
#include "qm/Version.h"

namespace qm::cli {

namespace {

constexpr char kUsageHead[] = R"(usage: quillmark VERB [options]

Quillmark finds marked lines ("// NOTE: " and other keywords) in the source
files of a Visual C++ workspace and lists them as compiler-style lines.

verbs:
)";

// The raw string opens with a line break; as the listing already ends its last line, this makes a
// blank line between the two.
constexpr char kUsageTail[] = R"(
Run "quillmark VERB --help" for the options of a verb. Every verb that
reads settings takes --registry FILE: the settings file for that run
(default $QUILLMARK_REGISTRY, else $XDG_CONFIG_HOME/quillmark/registry.reg).
)";

// Ends the process with what was printed written out, leaving what a verb
// kept (a database, a loaded module and a thread a time limit gave up on)
// to the end of the process instead of freeing or waiting for it.
[[noreturn]] void ExitLeavingTheRest(int code) {
    // std::_Exit runs no destructors and no atexit handlers and need not flush, so text still in a
    // C++ or C buffer would be lost without these three calls.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

// Does not return: the exit code goes straight to ExitLeavingTheRest, so the local `database` is
// not destroyed and what the verb left in it goes with the process.
int View(const VerbCall& call) {
    std::shared_ptr<void> database;
    ExitLeavingTheRest(RunViewVerb(call.args, FindAddInModule(call.program), std::cout, std::cerr,
                                   ::isatty(STDERR_FILENO) == 1, {}, &database));
}

int Reparse(const VerbCall& call) {
    std::shared_ptr<void> loaded;
    const int code =
        CheckedOutput(RunReparseVerb(call.args, call.program, std::cout, std::cerr, &loaded),
                      std::cout, std::cerr, call.name);
    // Only a run that handed something over in `loaded` ends the process here; otherwise the code
    // is returned as usual. The output has been checked by then, because nothing runs after the
    // exit.
    if (loaded) {
        ExitLeavingTheRest(code);
    }
    return code;
}

// Serves both tabify and untabify; the name passed along tells the run which one was called.
int Tabify(const VerbCall& call) {
    return CheckedOutput(RunTabifyVerb(call.name, call.args, call.program, std::cout, std::cerr),
                         std::cout, std::cerr, call.name);
}

int Settings(const VerbCall& call) {
    return RunSettingsCommand(call.args, std::cout, std::cerr);
}

int Options(const VerbCall& call) {
    return RunOptionsVerb(call.args, call.program, std::cout, std::cerr);
}

int Stl(const VerbCall& call) {
    return RunStlVerb(call.args, call.program, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}

// The terminal test is on standard input, where the password is read, unlike the tests on standard
// error in View and Stl.
int CheckUpdate(const VerbCall& call) {
    return RunCheckUpdateVerb(call.args, std::cin, std::cout, std::cerr,
                              ::isatty(STDIN_FILENO) == 1);
}

int Gui(const VerbCall& call) {
    std::vector<std::string> args = call.args;
    // Also true for an empty list, so "gui" alone and "gui" with nothing but options get the demo
    // workspace. One word without a leading dash, even an option's separate value, leaves the
    // arguments as they are.
    if (std::all_of(args.begin(), args.end(),
                    [](const std::string& arg) { return arg.starts_with('-'); })) {
        args.push_back(DemoWorkspace());  // the installed demo, where there is one
    }
    std::cout.flush();  // the desktop program takes over this process
    return LaunchGuiProgram(args, std::cerr);
}

int CodeBlocks(const VerbCall& call) {
    return CheckedOutput(RunCodeBlocksVerb(call.args, call.program, std::cout, std::cerr),
                         std::cout, std::cerr, call.name);
}

// Serves both register and unregister, told apart by the name passed along.
int Module(const VerbCall& call) {
    return RunModuleVerb(call.name, call.args, call.program, std::cout, std::cerr);
}

int Help(const VerbCall&) {
    std::cout << Usage();
    // The name is written out because call.name holds what was typed, which may be the alias
    // "--help" or "-h".
    return CheckedOutput(0, std::cout, std::cerr, "help");
}

int Version(const VerbCall&) {
    std::cout << "quillmark " << version::kText << "\n";
    return CheckedOutput(0, std::cout, std::cerr, "version");
}

// The order here is the order of the listing. An entry that leaves out the last field has no
// aliases. Verb keeps only views of its texts, which is sound for these literals as they last for
// the whole run.
const Verb kVerbs[] = {
    {"view", "[WORKSPACE]", "list the findings (quillmark view --help for options)", View},
    {"reparse", "WORKSPACE",
     "the add-in's Reparse and View in the stand-in IDE: print\n"
     "its Output pane (quillmark reparse --help)",
     Reparse},
    {"tabify", "WORKSPACE",
     "the add-in's Tabify all: leading spaces to tabs in every\n"
     "source file; prints the files changed",
     Tabify},
    {"untabify", "WORKSPACE",
     "the add-in's Untabify all: leading tabs to spaces\n"
     "(quillmark tabify --help)",
     Tabify},
    {"settings", "...",
     "list, get, set or delete stored settings\n"
     "(quillmark settings --help)",
     Settings},
    {"options", "[WORKSPACE]",
     "print the option sheet's pages as the Options command\n"
     "shows them (quillmark options --help)",
     Options},
    {"stl", "PROGRAM ...",
     "walk a container of a program stopped in gdb\n"
     "(quillmark stl --help)",
     Stl},
    {"check-update", "",
     "ask the update server for a newer release or beta\n"
     "(quillmark check-update --help)",
     CheckUpdate},
    {"gui", "[WORKSPACE]",
     "the stand-in IDE with the add-in in desktop windows\n"
     "(quillmark gui --help)",
     Gui},
    {"codeblocks", "[WORKSPACE]",
     "the add-in in Code::Blocks, or --install it there\n"
     "(quillmark codeblocks --help)",
     CodeBlocks},
    {"register", "", "register the add-in module and switch it on in the IDE", Module},
    {"unregister", "", "remove the add-in module's registration", Module},
    {"help", "", "show this text", Help, {"--help", "-h"}},
    {"version", "", "show the version", Version, {"--version"}},
};

}  // namespace

// The span refers to the static table, so a pointer FindVerb returns from it stays good while the
// program runs.
std::span<const Verb> Verbs() {
    return kVerbs;
}

std::string Usage() {
    return kUsageHead + VerbListing(Verbs()) + kUsageTail;
}

}  // namespace qm::cli
