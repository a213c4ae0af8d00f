#include "cli/stl/StlVerb.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "cli/CommandLine.h"
#include "cli/OutputCheck.h"
#include "cli/module/ModuleVerb.h"
#include "cli/settings/RegistryScope.h"
#include "cli/stl/AddInSession.h"
#include "cli/stl/SourceCaret.h"
#include "host/standin/debugger/GdbMiDebugger.h"
#include "host/standin/debugger/GdbMiOutput.h"
#include "host/standin/ide/Application.h"
#include "platform/text/Encoding.h"
#include "platform/win/ModalHook.h"
#include "stlview/dialog/CStlDbgDlg.h"
#include "stlview/driver/ViewerDriver.h"

namespace qm::cli {

using namespace platform;
using stlview::ViewerDriver;
using stlview::ViewerRequest;

namespace {

// The kind names are repeated in kKinds and the exit codes in the returns of
// RunStlVerbWithoutOutputCheck, so a change there needs one here.
constexpr char kUsage[] =
    "usage: quillmark stl PROGRAM [ARGS...] --break LOCATION --expr NAME\n"
    "                     [--kind KIND] [--from N] [--to N]\n"
    "                     [--copy [--xml] [--find TEXT [--regexp]]] [--registry FILE]\n"
    "\n"
    "Runs PROGRAM (with ARGS, which hold no blanks or quotes; put \"--\" before\n"
    "arguments that begin with \"-\")\n"
    "under gdb until it stops at LOCATION (a function, FILE:LINE or anything\n"
    "gdb's break takes), then opens the container viewer on NAME as the IDE\n"
    "does: the caret on NAME in the stopped source line when it is there, and\n"
    "the add-in's STLDebugerView command. The viewer finds NAME's kind (or uses\n"
    "KIND), walks elements From to To (default: all of them) and the rows are\n"
    "printed as \"path<TAB>value\" lines, one line per row: line breaks, tabs,\n"
    "backslashes and other control characters are written with C's escapes\n"
    "(\\n, \\r, \\t, \\\\, else \\ and three octal digits) and text is UTF-8 (bytes\n"
    "that are not valid UTF-8 read as Windows-1252).\n"
    "\n"
    "  --kind KIND   one of: std::string, std::vector, std::map, std::multimap,\n"
    "                std::set, std::multiset, std::list, CString, CComBSTR,\n"
    "                \"BSTR/WCHAR *\", _bstr_t, \"char *\"\n"
    "  --from N      the first element (for strings: the first character)\n"
    "  --to N        the end of the range (for strings: how many characters)\n"
    "  --copy        select every row and press Copy; print the Find/Copy text\n"
    "  --xml         ... in its XML view\n"
    "  --find TEXT   ... press Find Next for TEXT and print what it selects\n"
    "  --regexp      ... TEXT is a regular expression\n"
    "  --registry FILE  the settings file for this run\n"
    "\n"
    "The containers must have the Visual C++ 6 library's layouts; see\n"
    "examples/stl for a program with one of every kind. Progress goes to\n"
    "standard error when it is a terminal.\n"
    "\n"
    "Exit codes: 0 listed, 1 gdb, the program or the add-in module could not\n"
    "be started, 2 bad command line (also a --regexp TEXT that is no regular\n"
    "expression), 3 the program never stopped at LOCATION, 4 gdb does not\n"
    "know NAME or no kind fits it, 5 --find found nothing.\n";

// The viewer's type list.
const char* const kKinds[] = {"std::string", "std::vector",   "std::map",  "std::multimap",
                              "std::set",    "std::multiset", "std::list", "CString",
                              "CComBSTR",    "BSTR/WCHAR *",  "_bstr_t",   "char *"};

// A count the viewer's From and To boxes hold: a 32-bit size.
bool Digits(const std::string& text) {
    // The order matters: std::stoull throws on text without digits and on a number too large for
    // it, so the length and digit tests run first. The last test lets 4294967295 through and stops
    // 4294967296.
    return !text.empty() &&
           text.size() <= static_cast<std::size_t>(stlview::CStlDbgDlg::kRangeDigits) &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           std::stoull(text) <= 0xFFFFFFFFull;
}

struct Frame {
    std::string file;
    int line = 0;
};

// Asks gdb for the selected frame. A failed command or a missing field keeps the "unknown" values,
// as for code built without debug information, so the caller needs no error path.
Frame StoppedFrame(host::standin::GdbMiDebugger& gdb) {
    Frame frame;
    std::string rest;
    if (gdb.Command("-stack-info-frame", &rest)) {
        frame.file = host::standin::MiField(rest, "fullname").value_or("");
        frame.line = std::atoi(host::standin::MiField(rest, "line").value_or("0").c_str());
    }
    return frame;
}

}  // namespace

const char* StlUsage() {
    return kUsage;
}

namespace {

// What the words after "stl" ask for.
struct StlRequest {
    // What the driver types and clicks in the dialogs; the other fields are used up before the
    // viewer opens.
    ViewerRequest viewer;
    std::string location;
    std::string target;                  // PROGRAM
    std::vector<std::string> arguments;  // ARGS
    std::string registry;
};

// Turns the command line into a request or the message for the first rule it breaks. It checks
// only the words themselves; whether the program, location and name exist is left to gdb.
StatusOr<StlRequest> ParseRequest(CommandLine& line) {
    StlRequest parsed;
    ViewerRequest& request = parsed.viewer;
    std::optional<std::string> location;
    std::optional<std::string> name;
    std::optional<std::string> registry;
    // Ties each option to the place its value goes. An option not given leaves its target without
    // a value, which the checks below tell apart from an empty one.
    const std::pair<const char*, std::optional<std::string>*> values[] = {
        {"--break", &location},    {"--expr", &name},     {"--kind", &request.kind},
        {"--from", &request.from}, {"--to", &request.to}, {"--find", &request.find},
        {"--registry", &registry},
    };
    for (const auto& [option, value] : values) {
        StatusOr<std::optional<std::string>> given = line.Value(option);
        if (!given) {
            return given.status();
        }
        *value = *given;
    }
    request.copy = line.Flag("--copy");
    request.xml = line.Flag("--xml");
    request.regexp = line.Flag("--regexp");
    StatusOr<std::vector<std::string>> positional = line.Positional();
    if (!positional) {
        return positional.status();
    }
    if (positional->empty()) {
        return Status::Error("no PROGRAM given");
    }
    // An empty value is refused like a missing one, since gdb would get a command without a
    // location.
    if (!location || location->empty()) {
        return Status::Error("--break LOCATION is needed");
    }
    if (!name || name->empty()) {
        return Status::Error("--expr NAME is needed");
    }
    if (request.kind &&
        std::find(std::begin(kKinds), std::end(kKinds), *request.kind) == std::end(kKinds)) {
        return Status::Error("unknown kind \"" + *request.kind + "\"");
    }
    if ((request.from && !Digits(*request.from)) || (request.to && !Digits(*request.to))) {
        return Status::Error("--from and --to take a count of at most 4294967295");
    }
    // Together with the next check this makes a chain: --regexp needs --find, and --find needs
    // --copy, because the search box is in the Find/Copy dialog.
    if (!request.copy && (request.xml || request.find)) {
        return Status::Error("--xml and --find need --copy");
    }
    if (request.regexp && !request.find) {
        return Status::Error("--regexp needs --find");
    }
    // Starting at begin() + 1 is valid because an empty list has returned above. The arguments are
    // later joined with blanks, so "a b" would reach the program as two arguments; it is refused
    // here instead.
    if (std::any_of(positional->begin() + 1, positional->end(), [](const std::string& argument) {
            return argument.empty() || argument.find_first_of(" \t\n\"'\\") != std::string::npos;
        })) {
        return Status::Error("the program's arguments may hold no blanks, quotes or backslashes");
    }
    request.name = *name;
    parsed.location = *location;
    parsed.target = positional->front();
    parsed.arguments.assign(positional->begin() + 1, positional->end());
    parsed.registry = registry.value_or("");
    return parsed;
}

// Does the whole run in order and returns the exit code at the first step that fails. Nothing of
// the IDE is made until gdb has stopped the program and evaluated the name, so those errors come
// without a dialog.
int RunStlVerbWithoutOutputCheck(const std::vector<std::string>& args, const std::string& program,
                                 std::ostream& out, std::ostream& err, bool progressToTerminal) {
    const std::string me = "quillmark stl: ";
    CommandLine line(args);
    if (line.Flag("--help") || line.Flag("-h")) {
        out << kUsage;
        return 0;
    }
    StatusOr<StlRequest> parsed = ParseRequest(line);
    if (!parsed) {
        err << me << parsed.status().Message() << "\n\n" << kUsage;
        return 2;
    }
    // These references point into parsed, which has to stay alive and unmoved until the function
    // ends.
    ViewerRequest& request = parsed->viewer;
    const std::string& target = parsed->target;
    const std::string& location = parsed->location;
    const std::vector<std::string>& positional = parsed->arguments;

    auto started = host::standin::GdbMiDebugger::Start();
    if (!started) {
        err << me << "gdb did not start: " << started.status().Message() << "\n";
        return 1;
    }
    std::shared_ptr<host::standin::GdbMiDebugger> gdb = *started;
    if (!gdb->LoadProgram(target)) {
        err << me << "gdb cannot load " << target << "\n";
        return 1;
    }
    // gdb starts the program without a shell and splits its arguments at
    // blanks, taking quotes literally.
    std::string arguments;
    for (const auto& argument : positional) {
        // The leading blank also parts the list from the command: "3" and "x" give
        // "-exec-arguments 3 x".
        arguments += " " + argument;
    }
    if (!arguments.empty() && !gdb->Command("-exec-arguments" + arguments)) {
        err << me << "gdb refused the program's arguments\n";
        return 1;
    }
    // A location gdb does not accept has the same exit code as one that is never reached.
    if (!gdb->InsertBreakpoint(location)) {
        err << me << "gdb cannot break at " << location << "\n";
        return 3;
    }
    if (progressToTerminal) {
        err << "running " << target << " to " << location << "\n";
    }
    if (!gdb->Run()) {
        err << me << target << " did not stop at " << location
            << " (it did not start, or it ended first)\n";
        return 3;
    }
    // The value itself is not used. The call only finds out whether gdb knows the name in the
    // stopped frame, so that a misspelt one ends with code 4 here and not as a viewer without a
    // fitting kind.
    std::u16string value;
    if (gdb->Evaluate(NarrowToUtf16(request.name), &value) != S_OK) {
        err << me << "gdb does not know the expression " << request.name << "\n";
        return 4;
    }

    // Declared before the IDE, the caret and the session, so it is destroyed after them and the
    // run's settings file stays in use while they shut down.
    RegistryScope scope(parsed->registry);
    if (RegistryCheck() != ERROR_SUCCESS) {
        // The walk needs no settings, but nothing of this run can be kept.
        err << me << "warning: " << RegistryLastError()
            << "; the viewer uses its defaults and keeps nothing\n";
    }
    auto ide = ComObject<host::IApplication>::Make<host::standin::Application>();
    ide->SetDebugger(gdb);
    const Frame frame = StoppedFrame(*gdb);
    SourceCaret caret;
    if (!caret.Place(*ide, frame.file, frame.line, request.name)) {
        err << me << "cannot make a document for " << request.name << "\n";
        return 1;
    }
    // Lives outside the block below because its result is read after the session has ended.
    ViewerDriver driver(request, out, err, progressToTerminal, me);
    {
        // The block's end first removes the hook and then disconnects the add-in, both while the
        // IDE and the driver still exist.
        AddInSession session(*ide);
        if (Status connected = session.Connect(FindAddInModule(program)); !connected) {
            err << me << connected.Message() << "\n";
            return 1;
        }
        // Has to be in place before the command runs: the dialogs are worked from inside Execute,
        // and the outcome is final when it returns.
        ScopedModalHook hook([&](ModalRequest& modal) { driver.OnModal(modal); });
        ide->Commands().Execute(u"STLDebugerView");
    }
    // An outcome of NotShown leaves the switch for the message at the end; it means that the
    // command ran but OnModal never got as far as a result.
    switch (driver.Result()) {
        case ViewerDriver::Outcome::Listed:
            return 0;
        case ViewerDriver::Outcome::NothingFound:
            return 5;
        case ViewerDriver::Outcome::BadRegExp:
            return 2;  // the message box has said why
        case ViewerDriver::Outcome::NoKind:
            err << me << "no container kind fits " << request.name
                << (request.kind ? " as " + *request.kind : std::string()) << "\n";
            return 4;
        case ViewerDriver::Outcome::NotShown:
            break;
    }
    err << me << "the container viewer did not open\n";
    return 1;
}

}  // namespace

// The verb has finished writing before CheckedOutput gets its exit code and both streams.
int RunStlVerb(const std::vector<std::string>& args, const std::string& program, std::ostream& out,
               std::ostream& err, bool progressToTerminal) {
    return CheckedOutput(RunStlVerbWithoutOutputCheck(args, program, out, err, progressToTerminal),
                         out, err, "stl");
}

}  // namespace qm::cli
