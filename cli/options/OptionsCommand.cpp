#include "cli/options/OptionsCommand.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <sstream>

#include "cli/CommandLine.h"
#include "cli/OutputCheck.h"
#include "cli/module/ModuleCommand.h"
#include "cli/options/PagePrinter.h"
#include "cli/settings/RegistryScope.h"
#include "host/standin/addins/AddInLoader.h"
#include "host/standin/ide/Application.h"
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
    // "STL Debug" and "stl-debug" both become "stldebug". The casts to unsigned char are needed
    // because isalnum and tolower are undefined for negative char values.
    std::string simple;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            simple.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return simple;
}

// A page answers to its caption, its first word or its last.
bool NamesPage(const std::string& caption, const std::string& name) {
    std::string wanted = Simplified(name);
    // A name of punctuation only, such as "--", simplifies to nothing and names no page.
    if (wanted.empty()) {
        return false;
    }
    std::size_t space = caption.find(' ');
    std::size_t last = caption.rfind(' ');
    // "Quill Keywords" answers to "quill-keywords", "quill" and "keywords". For a caption of one
    // word, `space` is npos and the first-word test takes the whole caption; the last-word test is
    // then skipped, as npos + 1 would wrap to 0.
    return wanted == Simplified(caption) || wanted == Simplified(caption.substr(0, space)) ||
           (last != std::string::npos && wanted == Simplified(caption.substr(last + 1)));
}

// The sheet's pages in order, so that a wrong --page is refused before the
// workspace is parsed and the sheet shown.
constexpr const char* kPageCaptions[] = {"Workspace", "Quill Keywords", "Sorting", "STL Debug",
                                         "Updates",   "Bug Report",     "About"};

std::string PageNames() {
    return "(workspace, keywords, sorting, stl-debug, updates, bug-report, about)";
}

// Tries to load the add-in, registers it when that fails for whatever reason, and tries once more.
// The error of the first attempt is not printed.
bool LoadAddIn(host::standin::AddInLoader& loader, const std::string& program, std::ostream& err) {
    if (loader.Load(kProgId)) {
        return true;
    }
    std::ostringstream registered;
    if (RunModuleCommand("register", {}, program, registered, err) != 0) {
        return false;
    }
    // The registration's messages go to `err`, so that `out` carries only the sheet's pages.
    err << kName << registered.str();
    if (Status loaded = loader.Load(kProgId); !loaded) {
        err << kName << loaded.Message() << "\n";
        return false;
    }
    return true;
}

int RunOptionsCommandUnchecked(const std::vector<std::string>& args, const std::string& program,
                               std::ostream& out, std::ostream& err) {
    CommandLine line(args);
    if (line.Flag("--help") || line.Flag("-h")) {
        out << kUsage;
        return 0;
    }
    std::string error;
    // All the parsing calls share `error`, and each later check runs only while it is still empty,
    // so an earlier message is not replaced by those checks.
    std::optional<std::string> page = line.Value("--page", error);
    std::string registry = line.Value("--registry", error).value_or("");
    std::vector<std::string> rest = line.Positional(error);
    if (error.empty() && rest.size() > 1) {
        error = "unexpected argument " + rest[1];
    }
    if (error.empty() && page &&
        std::none_of(std::begin(kPageCaptions), std::end(kPageCaptions),
                     [&](const char* caption) { return NamesPage(caption, *page); })) {
        error = "no page \"" + *page + "\" " + PageNames();
    }
    if (!error.empty()) {
        err << kName << error << "\n" << kUsage;
        return 2;
    }
    // QM_DEMO_WORKSPACE is a macro set outside this function, used when no workspace is named.
    std::string workspace = rest.empty() ? QM_DEMO_WORKSPACE : rest.front();

    // Has to come before the add-in is loaded or registered, since both are to use the settings
    // file chosen for this run.
    RegistryScope scope(registry);
    if (RegistryCheck() != ERROR_SUCCESS) {
        err << kName << RegistryLastError() << "\n";
        return 1;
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

    bool shown = false;
    // Without --page there is nothing to look for, so the flag starts out true and the last check
    // cannot fail.
    bool pageFound = !page;
    ScopedModalHook hook([&](ModalRequest& request) {
        // Another kind of dialog is reported and left unanswered; `shown` stays as it was.
        if (request.kind != ModalKind::PropertySheet) {
            err << kName << "unanswered " << ModalKindName(request.kind) << " \"" << request.caption
                << "\": " << request.text << "\n";
            return;
        }
        shown = true;
        PropertySheet& sheet = *request.sheet;
        out << GetWindowText(request.window) << "\n";
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            PropertyPage* shownPage = sheet.GetPage(i);
            // The real sheet's captions are matched by the same rule as the table, so a name
            // accepted earlier selects the same page here.
            if (page && !NamesPage(shownPage->Caption(), *page)) {
                continue;
            }
            pageFound = true;
            // The page is made active before its handle is printed. One that cannot be activated
            // is left out, though it still counts as found.
            if (!sheet.SetActivePage(i)) {
                continue;
            }
            out << "\n== " << shownPage->Caption() << " ==\n";
            PrintDialog(shownPage->Handle(), out);
        }
        // OK is pressed once, after the loop, because it closes the sheet whose pages the loop is
        // reading.
        UserClick(request.window, IDOK);
    });
    // The flags are read only after this call has returned, and the hook, which refers to this
    // function's locals, is still in place during it.
    ide->ExecuteCommand(u"OptionsForParsing");
    loader.UnloadAll();
    // Tested before `pageFound`, which for a named page can become true only while the sheet is
    // shown; the other way round, a missing sheet would be reported as a wrong page name.
    if (!shown) {
        err << kName << "the parse of " << workspace
            << " outlasted sorting_optdlg\\parsetime; nothing was shown\n";
        return 3;
    }
    // Reached when the name matched the caption table but no page of the sheet that opened.
    if (!pageFound) {
        err << kName << "no page \"" << *page << "\" " << PageNames() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace

int RunOptionsCommand(const std::vector<std::string>& args, const std::string& program,
                      std::ostream& out, std::ostream& err) {
    return CheckedOutput(RunOptionsCommandUnchecked(args, program, out, err), out, err, "options");
}

}  // namespace qm::cli
