#include "cli/addin/AddInVerbs.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "cli/CommandLine.h"
#include "cli/addin/RunSettings.h"
#include "cli/module/ModuleVerb.h"
#include "cli/standin/HeadlessIde.h"
#include "cli/standin/RunRegistry.h"
#include "options/settings/SettingsStore.h"

namespace qm::cli {

namespace {

using host::standin::DocumentReport;

// The help texts below promise these numbers to scripts, so a change here needs the same change
// there.
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;
constexpr int kExitTimeLimit = 3;
// Passed to View in place of a keyword when none was given; the ampersand and the dots are part of
// the item's text.
constexpr char kShowAll[] = "Show &All...";

// Serves both verbs. Parse leaves the fields of the other verb at their defaults: tabify has no
// keyword or stored limits, and reparse keeps `outsideWorkspace` false.
struct Options {
    std::string workspace;
    std::optional<std::string> keyword;
    std::optional<std::string> active;
    // Empty when --registry is absent, so `--registry ""` means the same as leaving it out.
    std::string registry;
    bool storedLimits = false;
    bool outsideWorkspace = false;
    bool help = false;
};

// `view` selects the option set: true for reparse, false for tabify and untabify. Positional is
// called after the options have been asked for, so a new option belongs above that call.
StatusOr<Options> Parse(const std::vector<std::string>& args, bool view) {
    Options options;
    CommandLine line(args);
    options.help = line.Flag("--help") || line.Flag("-h");
    if (!view) {
        options.outsideWorkspace = line.Flag("--outside-workspace");
    }
    if (view) {
        options.storedLimits = line.Flag("--stored-limits");
        StatusOr<std::optional<std::string>> keyword = line.Value("--keyword");
        if (!keyword) {
            return keyword.status();
        }
        options.keyword = *keyword;
    }
    StatusOr<std::optional<std::string>> active = line.Value("--active");
    if (!active) {
        return active.status();
    }
    options.active = *active;
    StatusOr<std::optional<std::string>> registry = line.Value("--registry");
    if (!registry) {
        return registry.status();
    }
    options.registry = registry->value_or("");
    // An absent keyword is fine and later becomes the "Show All" item; only one given as empty
    // text is refused.
    if (options.keyword && options.keyword->empty()) {
        return Status::Error("--keyword: the keyword is empty");
    }
    StatusOr<std::vector<std::string>> positional = line.Positional();
    if (!positional) {
        return positional.status();
    }
    // Answered before the workspace is counted, so `reparse --help` works without one. A bad
    // option value has already returned its error by now, even next to --help.
    if (options.help) {
        return options;
    }
    if (positional->size() != 1) {
        return Status::Error(positional->empty() ? "no workspace given"
                                                 : "more than one workspace given");
    }
    options.workspace = positional->front();
    return options;
}

// What the run's copy of the settings needs before the add-in reads them:
// the keyword of --keyword (for this run only) and, unless the stored
// limits are asked for, no time limits, as `quillmark view` waits.
Status PrepareSettings(const Options& options) {
    // Callers open the RunRegistry first, so this load and the write below work on the run's copy.
    // A failed load returns before anything is written.
    options::SettingsStore store(platform::HKEY_CURRENT_USER, options::kSettingsKeyPath);
    QM_RETURN_IF_ERROR(store.Load());
    return WriteRunSettings(
        store, RunSettingsOf(store, {options.keyword, options.storedLimits, std::nullopt}));
}

// The stand-in IDE with the add-in and the workspace; none (after a
// message on `err`) when any of them cannot be had.
std::unique_ptr<HeadlessIde> StartIde(const std::string& verb, const Options& options,
                                      const std::string& program, std::ostream& err, int& code) {
    // `code` is set only on the paths that return null; on success it keeps the caller's value.
    // The workspace is opened before the active project is chosen, since the name is looked up
    // among its projects.
    auto ide = std::make_unique<HeadlessIde>();
    if (Status loaded = ide->LoadAddIn(FindAddInModule(program)); !loaded) {
        err << "quillmark " << verb << ": cannot load the add-in: " << loaded.Message() << "\n";
        code = kExitError;
        return nullptr;
    }
    if (Status opened = ide->OpenWorkspace(options.workspace); !opened) {
        err << "quillmark " << verb << ": cannot read workspace " << opened.Message() << "\n";
        code = kExitError;
        return nullptr;
    }
    // An unknown name is a mistake in the command line, hence exit code 2 where the two failures
    // above give 1.
    if (options.active && !ide->SetActiveProject(*options.active)) {
        err << "quillmark " << verb << ": no project named \"" << *options.active << "\"\n";
        code = kExitUsage;
        return nullptr;
    }
    return ide;
}

// True means the run is over and `code` holds its exit status: 0 after --help, 2 after a parse
// error. False means `options` is filled and the verb goes on.
bool Usage(const std::string& verb, const std::vector<std::string>& args, bool view,
           Options& options, const char* usage, std::ostream& out, std::ostream& err, int& code) {
    StatusOr<Options> parsed = Parse(args, view);
    if (!parsed) {
        err << "quillmark " << verb << ": " << parsed.status().Message() << "\n(see quillmark "
            << verb << " --help)\n";
        code = kExitUsage;
        return true;
    }
    options = std::move(*parsed);
    if (options.help) {
        out << usage;
        code = 0;
        return true;
    }
    return false;
}

}  // namespace

// A raw string, so the backslashes in the setting names print as they stand.
const char* ReparseUsage() {
    return R"(usage: quillmark reparse WORKSPACE [options]

Loads the add-in into the stand-in IDE, opens WORKSPACE (.dsw or .dsp),
runs the add-in's Reparse command and then its View command, and prints the
Output window's "Macro" pane: the add-in's banner, then one finding a line.
The settings are read from the settings file and used in a copy, so the run
changes nothing there.

options:
  --keyword TEXT     choose this keyword's item in the View popup (added to
                     the keywords for this run when it is not stored);
                     default: "Show &All..."
  --active NAME      make project NAME the active project (default: the first)
  --stored-limits    keep sorting_optdlg\parsetime and sorting_optdlg\showtime
                     (default: wait for the parse and the listing)
  --registry FILE    the settings (registry) file to read
  -h, --help         show this text

exit codes: 0 listed, 1 the workspace or the add-in cannot be loaded, 2 bad
command line, 3 a time limit passed before everything was printed.
)";
}

// One text for both verbs, since they differ only in the command they run.
const char* TabifyUsage() {
    return R"(usage: quillmark tabify WORKSPACE [options]
       quillmark untabify WORKSPACE [options]

Loads the add-in into the stand-in IDE, opens WORKSPACE and runs the add-in's
Tabify all (leading spaces to tabs) or Untabify all (tabs to spaces, tab
width 4) on every source file of every project. Only the leading white space
of a line changes; each file is written atomically with its mode kept.
Each file is rewritten through a new file renamed over it, the file a
symbolic link leads to in place of the link, with its mode, owner and group
kept. Prints every file that changed as it is written; a file that is not
converted is named on standard error with the reason and the others go on:
read-only or gone, not a regular file, more than one hard link (a new file
would split them), or outside the folders of the workspace's projects once
every link is followed (a `..\` path, an absolute path, a link to a folder
elsewhere).

options:
  --active NAME         make project NAME the active project (default: the first)
  --outside-workspace   also write files outside the folders of the projects
  --registry FILE       the settings (registry) file to read
  -h, --help         show this text

exit codes: 0 done, 1 the workspace or the add-in cannot be loaded or a file
could not be converted, 2 bad command line.
)";
}

// When a time limit passes, `keepUntilExit` receives the IDE, and the caller must hold it until
// the process ends. It may be null.
int RunReparseVerb(const std::vector<std::string>& args, const std::string& program,
                   std::ostream& out, std::ostream& err, std::shared_ptr<void>* keepUntilExit) {
    Options options;
    int code = 0;
    if (Usage("reparse", args, true, options, ReparseUsage(), out, err, code)) {
        return code;
    }
    StatusOr<std::unique_ptr<RunRegistry>> registry = RunRegistry::Open(options.registry);
    if (!registry) {
        err << "quillmark reparse: warning: " << registry.status().Message() << "\n";
        return kExitError;
    }
    // A warning is printed and the run goes on; only a failed Open above ends it.
    if (!(*registry)->Warning().empty()) {
        err << "quillmark reparse: warning: " << (*registry)->Warning() << "\n";
    }
    PrepareSettings(options).Ignore();  // the add-in runs on its defaults
    // Shared rather than unique, so that it can be handed over as `shared_ptr<void>` and still be
    // destroyed as its real type.
    std::shared_ptr<HeadlessIde> ide = StartIde("reparse", options, program, err, code);
    if (!ide) {
        return code;
    }
    ide->Run(u"ReparseWorkspace");
    std::optional<std::uint32_t> result = ide->View(options.keyword.value_or(kShowAll));
    // No value and a nonzero value both count as unfinished and lead to exit code 3.
    const bool ended = result && *result == 0;
    // With nowhere to hand the IDE over, it is unloaded here even after a time limit passed.
    if (ended || keepUntilExit == nullptr) {
        ide->Unload();  // every thread of the add-in has ended: the pane is whole
    } else {
        // A time limit passed: what it gave up on (a parse held in a read
        // that does not return) ends with the process, not waited for.
        *keepUntilExit = ide;
    }
    // Printed in the unfinished case too, so the findings listed so far are not lost.
    for (const std::string& line : ide->MacroPane()) {
        out << line << '\n';
    }
    // Flushed before the test, so that a failure of buffered output shows up. That failure is
    // reported ahead of a passed time limit: 1, not 3.
    out.flush();
    if (!out) {
        err << "quillmark reparse: cannot write the findings to standard output\n";
        return kExitError;
    }
    if (!ended) {
        err << "quillmark reparse: the listing did not finish within the time limits\n";
        return kExitTimeLimit;
    }
    return 0;
}

// `verb` names the run in messages and also picks the command: anything other than "tabify" runs
// the untabify command.
int RunTabifyVerb(const std::string& verb, const std::vector<std::string>& args,
                  const std::string& program, std::ostream& out, std::ostream& err) {
    Options options;
    int code = 0;
    if (Usage(verb, args, false, options, TabifyUsage(), out, err, code)) {
        return code;
    }
    StatusOr<std::unique_ptr<RunRegistry>> registry = RunRegistry::Open(options.registry);
    if (!registry) {
        err << "quillmark " << verb << ": warning: " << registry.status().Message() << "\n";
        return kExitError;
    }
    if (!(*registry)->Warning().empty()) {
        err << "quillmark " << verb << ": warning: " << (*registry)->Warning() << "\n";
    }
    PrepareSettings(options).Ignore();  // the add-in runs on its defaults
    auto ide = StartIde(verb, options, program, err, code);
    if (!ide) {
        return code;
    }
    // Set before the command runs, because it governs that command's writes.
    ide->Ide().AllowAddInWritesOutsideWorkspace(options.outsideWorkspace);
    bool skipped = false;
    // Called once per reported document. The lambda refers to locals of this function, so it must
    // not stay installed after they are gone.
    ide->Ide().DocumentList().SetReport([&](const DocumentReport& report) {
        if (report.kind == DocumentReport::Kind::Written) {
            // At once: what was written is known also if the run ends early.
            out << report.path << std::endl;
            return;
        }
        // One skipped file does not stop the others, but it turns the final exit code into 1.
        skipped = true;
        // With no message, the status code is read as an errno value: ENOENT would print "No such
        // file or directory".
        const std::string& reason = report.status.Message();
        err << "quillmark " << verb << ": skipped " << report.path << ": "
            << (report.kind == DocumentReport::Kind::OpenFailed ? "cannot open: "
                                                                : "cannot write: ")
            << (reason.empty() ? std::strerror(report.status.Code()) : reason) << std::endl;
    });
    bool ended = true;
    // An exception must not skip the unloading below; files written before it have already been
    // printed.
    try {
        ide->Run(verb == "tabify" ? u"TabifyAllInProject" : u"UnTabifyAllInProject");
    } catch (const std::exception& failure) {
        ended = false;
        err << "quillmark " << verb << ": the conversion stopped: " << failure.what() << "\n";
    }
    // Unloaded while the report is still installed, so a document reported during unloading is
    // still printed or counted.
    ide->Unload();
    // `ide` was declared before `skipped` and so outlives it; removing the report keeps it from
    // reaching a dead variable.
    ide->Ide().DocumentList().SetReport(nullptr);
    out.flush();
    // Nine files written and one skipped give 1, as does a failed write to `out`.
    return skipped || !ended || !out ? kExitError : 0;
}

}  // namespace qm::cli
