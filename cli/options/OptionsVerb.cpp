#include "cli/options/OptionsVerb.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <sstream>

#include "cli/CommandLine.h"
#include "cli/OutputCheck.h"
#include "cli/module/ModuleVerb.h"
#include "cli/options/PagePrinter.h"
#include "cli/settings/RegistryScope.h"
#include "cli/settings/UnsavableSettings.h"
#include "host/standin/addins/AddInLoader.h"
#include "host/standin/ide/Application.h"
#include "platform/text/Ascii.h"
#include "platform/win/Geometry.h"
#include "platform/win/ModalHook.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/UserInput.h"

namespace qm::cli {

using namespace platform;

namespace {

constexpr char kName[] = "quillmark options: ";
constexpr char kProgId[] = "Quillmark.DSAddIn.1";

constexpr char kUsage[] =
    "usage: quillmark options [WORKSPACE] [--page NAME] [--registry FILE]\n"
    "\n"
    "Runs the add-in's Options command on WORKSPACE (a .dsw or .dsp; default the\n"
    "demo workspace): the workspace is parsed, the option sheet opens, every page\n"
    "is printed as it shows its controls and values, and the sheet closes with OK\n"
    "(so the pages store what they show). The add-in is registered first when the\n"
    "settings file does not know it yet.\n"
    "\n"
    "  --page NAME      print only this page: workspace, keywords, sorting,\n"
    "                   stl-debug, updates, bug-report or about\n"
    "  --registry FILE  the settings file for this run\n"
    "\n"
    "Exit codes: 0 shown, 1 the workspace or the add-in cannot be loaded, 2 bad\n"
    "command line, 3 the parse outlasted sorting_optdlg\\parsetime.\n";

// Letters and digits, lower-cased: "Quill Keywords" and "quill-keywords"
// read the same.
std::string Simplified(const std::string& text) {
    std::string simple;
    for (char c : text) {
        if (IsAsciiAlnum(c)) {
            simple.push_back(AsciiLower(c));
        }
    }
    return simple;
}

// A page answers to its caption, its first word or its last.
bool NamesPage(const std::string& caption, const std::string& name) {
    // For "Bug Report" the names "bug-report", "bug" and "report" all match: they simplify to
    // "bugreport", "bug" and "report".
    std::string wanted = Simplified(name);
    // A name without a letter or digit, such as "--", simplifies to nothing and names no page.
    if (wanted.empty()) {
        return false;
    }
    // Without a space both searches give npos: the first-word test then compares the whole
    // caption, and the last-word test is skipped.
    std::size_t space = caption.find(' ');
    std::size_t last = caption.rfind(' ');
    return wanted == Simplified(caption) || wanted == Simplified(caption.substr(0, space)) ||
           (last != std::string::npos && wanted == Simplified(caption.substr(last + 1)));
}

// The sheet's pages in order, so that a wrong --page is refused before the
// workspace is parsed and the sheet shown.
constexpr const char* kPageCaptions[] = {"Workspace", "Quill Keywords", "Sorting", "STL Debug",
                                         "Updates",   "Bug Report",     "About"};

// Kept by hand beside kPageCaptions and the list in kUsage. Each name here has to match a caption
// through NamesPage, as "keywords" does by the last word of "Quill Keywords".
std::string PageNames() {
    return "(workspace, keywords, sorting, stl-debug, updates, bug-report, about)";
}

// Tries to load first and registers only when that fails, so a settings file that already knows
// the add-in is not registered again. The second failure is the one reported, since the first may
// just mean "not registered yet".
bool LoadAddIn(host::standin::AddInLoader& loader, const std::string& program, std::ostream& err) {
    if (loader.Load(kProgId)) {
        return true;
    }
    // The registration report is caught here and passed on to `err`, so that `out` carries only
    // the printed pages.
    std::ostringstream registered;
    if (RunModuleVerb("register", {}, program, registered, err) != 0) {
        return false;
    }
    err << kName << registered.str();
    if (Status loaded = loader.Load(kProgId); !loaded) {
        err << kName << loaded.Message() << "\n";
        return false;
    }
    return true;
}

// What the words after "options" ask for.
struct OptionsRequest {
    std::optional<std::string> page;
    std::string registry;
    std::string workspace;
};

// Turns the command line into a request, or into an error that the caller prints with the usage
// text and exit code 2. Nothing is opened or loaded here, so a bad command line costs nothing.
StatusOr<OptionsRequest> ParseRequest(CommandLine& line) {
    OptionsRequest request;
    StatusOr<std::optional<std::string>> page = line.Value("--page");
    if (!page) {
        return page.status();
    }
    request.page = *page;
    StatusOr<std::optional<std::string>> registry = line.Value("--registry");
    if (!registry) {
        return registry.status();
    }
    request.registry = registry->value_or("");
    // Read after the flags and both options with values have been asked for; what is left can only
    // be the workspace.
    StatusOr<std::vector<std::string>> rest = line.Positional();
    if (!rest) {
        return rest.status();
    }
    if (rest->size() > 1) {
        return Status::Error("unexpected argument " + (*rest)[1]);
    }
    // Compared with the fixed captions because the real sheet does not exist yet; the hook repeats
    // the comparison on the pages it finds.
    if (request.page &&
        std::none_of(std::begin(kPageCaptions), std::end(kPageCaptions),
                     [&](const char* caption) { return NamesPage(caption, *request.page); })) {
        return Status::Error("no page \"" + *request.page + "\" " + PageNames());
    }
    request.workspace = rest->empty() ? QM_DEMO_WORKSPACE : rest->front();
    return request;
}

int RunOptionsVerbWithoutOutputCheck(const std::vector<std::string>& args,
                                     const std::string& program, std::ostream& out,
                                     std::ostream& err) {
    CommandLine line(args);
    if (line.Flag("--help") || line.Flag("-h")) {
        out << kUsage;
        return 0;
    }
    StatusOr<OptionsRequest> parsed = ParseRequest(line);
    if (!parsed) {
        err << kName << parsed.status().Message() << "\n" << kUsage;
        return 2;
    }
    const std::optional<std::string>& page = parsed->page;
    const std::string& workspace = parsed->workspace;

    // Declared before the IDE and the loader, so it is destroyed after them: the add-in sees the
    // chosen registry file until it is gone. The early returns below restore the previous file
    // too.
    RegistryScope scope(parsed->registry);
    if (RegistryCheck() != ERROR_SUCCESS) {
        err << kName << RegistryLastError() << "\n";
        return 1;
    }
    // Only a warning: the pages can still be shown when the settings cannot be written.
    if (std::optional<std::string> unsavable = UnsavableSettingsWarning()) {
        err << kName << "warning: " << *unsavable << "\n";
    }
    auto ide = ComObject<host::IApplication>::Make<host::standin::Application>();
    if (Status opened = ide->OpenWorkspace(workspace); !opened) {
        err << kName << opened.Message() << "\n";
        return 1;
    }
    ide->Show();
    host::standin::AddInLoader loader(*ide);
    if (!LoadAddIn(loader, program, err)) {
        return 1;
    }

    // Both flags are set by the hook and read after the command. Without --page there is no name
    // to miss, so pageFound starts out true.
    bool shown = false;
    bool pageFound = !page;
    // Has to be in place before ExecuteCommand, because the sheet opens during that call. The
    // lambda holds references to the locals above, which are declared earlier and so outlive it.
    ScopedModalHook hook([&](ModalRequest& request) {
        if (request.kind != ModalKind::PropertySheet) {
            // Any other modal window is reported and left without an answer from here, so an
            // unexpected message box shows up on `err`.
            err << kName << "unanswered " << ModalKindName(request.kind) << " \"" << request.caption
                << "\": " << request.text << "\n";
            return;
        }
        shown = true;
        PropertySheet& sheet = *request.sheet;
        out << GetWindowText(request.window) << "\n";
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            PropertyPage* shownPage = sheet.GetPage(i);
            if (page && !NamesPage(shownPage->Caption(), *page)) {
                continue;
            }
            pageFound = true;
            // A page is made active before its controls are read through its handle.
            if (!sheet.SetActivePage(i)) {
                continue;
            }
            out << "\n== " << shownPage->Caption() << " ==\n";
            PrintDialog(shownPage->Handle(), out);
        }
        // Clicked once, after the last page is printed, since the click closes the sheet whose
        // pages the loop reads.
        UserClick(request.window, IDOK);
    });
    ide->ExecuteCommand(u"OptionsForParsing");
    // Unloaded while the hook is still installed, so a modal window that comes up during the
    // unload is reported as well.
    loader.UnloadAll();
    // Tested before pageFound: when no sheet came up, a given --page was not found either, and the
    // run would be blamed on the name (2) instead of the parse time (3).
    if (!shown) {
        err << kName << "the parse of " << workspace
            << " outlasted sorting_optdlg\\parsetime; nothing was shown\n";
        return 3;
    }
    // Reached when the name passed the check against kPageCaptions but the sheet that opened has
    // no such page.
    if (!pageFound) {
        err << kName << "no page \"" << *page << "\" " << PageNames() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace

// The verb has finished before CheckedOutput is called, because its exit code is one of the
// arguments; CheckedOutput has the last word on the code returned.
int RunOptionsVerb(const std::vector<std::string>& args, const std::string& program,
                   std::ostream& out, std::ostream& err) {
    return CheckedOutput(RunOptionsVerbWithoutOutputCheck(args, program, out, err), out, err,
                         "options");
}

}  // namespace qm::cli
