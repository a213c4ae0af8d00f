/*
 * Answers `quillmark view`: turns the command line, the stored settings and a workspace into a
 * listing of findings and an exit code. RunViewCommand settles the options, loads settings and
 * workspace, gives its warnings and gathers references to all of it in a View. The listing then
 * takes one of two routes: ViewThroughAddIn hands a request to the add-in module and prints what
 * comes back through callbacks, while ViewDirectly runs the engine's parse and output job itself.
 * On both routes unreadable sources are named before the first finding, unless warnings are off.
 */
#include "cli/ViewCommand.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "addin/view/ApplicationOutput.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleApplication.h"
#include "cli/ViewThroughAddIn.h"
#include "cli/settings/ViewSettings.h"
#include "engine/CKeywordDatabase.h"
#include "engine/COutputJob.h"
#include "engine/CProjectReader.h"
#include "engine/CQuillException.h"
#include "engine/CSourceScanner.h"
#include "engine/FindingColumn.h"
#include "engine/ParallelFor.h"
#include "host/standin/workspace/Workspace.h"
#include "platform/fs/File.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadableFileCheck.h"
#include "platform/text/Encoding.h"
#include "platform/thread/Cores.h"

namespace qm::cli {

namespace {

constexpr int kExitError = 1;
constexpr int kExitUsage = 2;
constexpr int kExitTimeLimit = 3;

// An empty optional means the option was not given, which leaves the choice to a stored setting or
// a default. Two members may be filled after parsing: parseTimeMs from the settings under
// --stored-limits, and sortKeys from the stored columns on the direct route.
struct ViewOptions {
    std::string workspace = QM_DEMO_WORKSPACE;
    std::optional<std::string> keyword;
    std::optional<std::string> active;
    bool activeOnly = false;
    std::vector<engine::FindingColumn> sortKeys;
    std::optional<std::uint32_t> parseTimeMs;
    bool storedLimits = false;
    std::string registry;
    engine::FindingListing::Format format = engine::FindingListing::Format::Msvc;
    bool quiet = false;
    bool help = false;
};

// "file directory,file name"; dashes and underscores may stand for the
// spaces, so the list needs no quoting.
bool ParseSortKeys(const std::string& list, std::vector<engine::FindingColumn>& keys,
                   std::string& error) {
    // The loop condition lets start reach the end of the list, so an empty list or a trailing
    // comma still gives an empty name to look up instead of being passed over. For
    // "file-name,search_results" the comma is at 9: the first pass takes "file name" and sets
    // start to 10; the second finds no comma, and substr clips the huge count to the rest, "search
    // results".
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        std::string name(platform::AsciiTrim(std::string_view(list).substr(start, comma - start)));
        std::replace(name.begin(), name.end(), '-', ' ');
        std::replace(name.begin(), name.end(), '_', ' ');
        engine::FindingColumn column = engine::FindingColumnFromName(name);
        if (column == engine::FindingColumn::Unknown) {
            error = "--sort: unknown column \"" + name +
                    "\" (columns: file name, file directory, file extension, search keyword, "
                    "search results)";
            return false;
        }
        keys.push_back(column);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return true;
}

bool ParseOptions(const std::vector<std::string>& args, ViewOptions& options, std::string& error) {
    CommandLine line(args);
    options.help = line.Flag("--help") || line.Flag("-h");
    options.activeOnly = line.Flag("--active-only");
    options.storedLimits = line.Flag("--stored-limits");
    options.quiet = line.Flag("--quiet") || line.Flag("-q");
    std::optional<std::string> format = line.Value("--format", error);
    if (format && error.empty()) {
        if (*format == "msvc") {
            options.format = engine::FindingListing::Format::Msvc;
        } else if (*format == "gnu") {
            options.format = engine::FindingListing::Format::Gnu;
        } else if (*format == "json") {
            options.format = engine::FindingListing::Format::Json;
        } else {
            error = "--format: unknown form \"" + *format + "\" (forms: msvc, gnu, json)";
        }
    }
    // Later values are taken only while error is empty, so the message of the first failure is the
    // one reported.
    if (error.empty()) {
        options.keyword = line.Value("--keyword", error);
    }
    if (error.empty()) {
        options.active = line.Value("--active", error);
    }
    std::optional<std::string> sort;
    if (error.empty()) {
        sort = line.Value("--sort", error);
    }
    std::optional<std::string> parseTime;
    if (error.empty()) {
        parseTime = line.Value("--parse-time", error);
    }
    if (error.empty()) {
        options.registry = line.Value("--registry", error).value_or("");
    }
    if (!error.empty()) {
        return false;
    }
    if (options.keyword && options.keyword->empty()) {
        error = "--keyword: the keyword is empty";
        return false;
    }
    if (options.keyword && *options.keyword == engine::kAllComments) {
        error =
            "--keyword: \"// \" matches every comment; it only adds the lines that follow "
            "a finding and is never listed itself";
        return false;
    }
    if (sort && !ParseSortKeys(*sort, options.sortKeys, error)) {
        return false;
    }
    // Both would set parseTimeMs: RunViewCommand overwrites it with the stored limit when
    // storedLimits is on, so a number given beside it would be lost.
    if (parseTime && options.storedLimits) {
        error = "--parse-time and --stored-limits exclude each other";
        return false;
    }
    if (parseTime) {
        std::uint32_t ms = 0;
        auto [end, ec] =
            std::from_chars(parseTime->data(), parseTime->data() + parseTime->size(), ms);
        // The whole text must be the number: "250ms" stops at the m and is refused, as are an
        // empty value, "-5" (the type is unsigned) and 4294967296, which overflows 32 bits. 0 is
        // accepted.
        if (ec != std::errc() || end != parseTime->data() + parseTime->size()) {
            error = "--parse-time: not a number of milliseconds: " + *parseTime;
            return false;
        }
        options.parseTimeMs = ms;
    }
    std::vector<std::string> positional = line.Positional(error);
    if (!error.empty()) {
        return false;
    }
    if (positional.size() > 1) {
        error = "more than one workspace given: " + positional[1];
        return false;
    }
    if (!positional.empty()) {
        options.workspace = positional.front();
    }
    return true;
}

// Waits for the parse, drawing a progress line on a terminal. False when
// the time limit passed first.
bool WaitForParse(engine::CKeywordDatabase& database, const platform::ThreadHandle& parse,
                  std::optional<std::uint32_t> limitMs, bool progress, std::ostream& err) {
    constexpr std::uint32_t kTickMs = 100;
    std::uint64_t waited = 0;
    bool drawn = false;
    for (;;) {
        // Waits in slices so that the progress can be redrawn between them; the last slice is cut
        // to what the limit leaves. With a limit of 250 the waits are 100, 100 and 50, then waited
        // equals the limit and the loop ends. The time is the sum of the slices, not a clock
        // reading, so drawing is not counted. Without a limit the one way out is the parse ending,
        // which lets a caller read the limit after a false result.
        std::uint32_t slice = kTickMs;
        if (limitMs) {
            if (waited >= *limitMs) {
                break;
            }
            slice = static_cast<std::uint32_t>(std::min<std::uint64_t>(slice, *limitMs - waited));
        }
        if (parse.Wait(slice) == platform::kWaitObject0) {
            if (drawn) {
                err << "\r\033[K" << std::flush;
            }
            return true;
        }
        waited += slice;
        if (progress) {
            engine::ParseProgress now = database.Progress();
            err << "\r\033[Kparsing: " << now.projectsRead << "/" << now.projectsTotal
                << " projects, " << now.filesScanned << "/" << now.filesTotal << " files"
                << std::flush;
            drawn = true;
        }
    }
    if (drawn) {
        err << "\r\033[K" << std::flush;
    }
    // One last look without waiting: a parse that ended since the final slice still counts as in
    // time, and a limit of 0 succeeds only if the parse has ended already.
    return parse.Wait(0) == platform::kWaitObject0;
}

// What the parse found of the listed sources: how many it scanned, and
// each one it could not read with the reason.
struct SourceReport {
    std::size_t scanned = 0;
    std::vector<std::string> unreadable;
};

// Lower-case project path to its sources' lower-case paths and spellings,
// in the order the parse keeps them.
using SourceTree = std::map<std::string, std::map<std::string, std::string>>;

// Counts a source as scanned when openError gives an ok status for its spelling, and otherwise
// keeps the spelling with the message. Projects and files come in the order of their lower-case
// paths, as the maps sort them, so a shared file is named with the spelling of the first project
// in that order.
SourceReport ReportOf(const SourceTree& tree,
                      const std::function<Status(const std::string& spelling)>& openError) {
    SourceReport report;
    // A file of two projects is named once.
    const bool shared = tree.size() > 1;
    std::unordered_set<std::string_view> seen;
    for (const auto& [project, files] : tree) {
        for (const auto& [path, spelling] : files) {
            if (shared && !seen.insert(path).second) {
                continue;
            }
            if (Status opened = openError(spelling); opened.ok()) {
                ++report.scanned;
            } else {
                report.unreadable.push_back(spelling + ": " + opened.Message());
            }
        }
    }
    return report;
}

// Copies spellings and open errors out under the database's lock and builds the report after
// releasing it. The errors are keyed by spelling because that is what ReportOf asks for; a
// spelling put into the tree is entered there too, so the lookup does not create an empty, and
// thus ok, status.
SourceReport ReportOfDatabase(engine::CKeywordDatabase& database) {
    SourceTree tree;
    std::map<std::string, Status> errors;
    {
        auto state = database.Lock();
        for (const auto& [project, files] : state->tree.Entries()) {
            auto& entry = tree[project];
            for (const auto& [path, scanner] : files) {
                entry.emplace(path, scanner.Spelling());
                errors.emplace(
                    scanner.Spelling(),
                    scanner.Readable() ? Status() : platform::OpenFailure(scanner.OpenError()));
            }
        }
    }
    return ReportOf(tree, [&](const std::string& spelling) { return errors[spelling]; });
}

// The same from the project files themselves, for a parse that ran in the
// add-in: each source named as the parse names it, opened as it opens it.
SourceReport ReportOfProjects(const host::standin::Workspace& workspace,
                              const std::vector<std::string>& extensions) {
    SourceTree tree;
    for (const host::standin::WorkspaceProject& project : workspace.Projects()) {
        auto& files = tree[platform::AsciiLower(project.path)];
        // A project that carries its own source list, as those of a scanned folder do, is taken
        // from that list, and no project file is read for it.
        if (!project.sources.empty()) {
            for (const std::string& source : project.sources) {
                // The first spelling is kept when two differ in case alone: "Main.cpp" and
                // "main.cpp" share one key.
                files.try_emplace(platform::AsciiLower(source), source);
            }
            continue;
        }
        try {
            engine::CProjectReader reader;
            reader.SetExtensions(extensions);
            reader.SetPath(project.path);
            reader.Run();
            if (reader.Count() == 0) {
                continue;
            }
            reader.Walk([&](const auto& entry) {
                files.try_emplace(entry.second, reader.SourceSpelling(entry.first));
            });
        } catch (const engine::CQuillException&) {
            // A project without readable sources lists none.
        }
    }
    // Looked up, not opened: the parse beside this opens every file already.
    // In runs of neighbours on two threads: mostly done while the module is
    // still being loaded and registered (the cores wait then), and no more
    // than two taken from the parse after that.
    std::vector<const std::string*> spellings;
    for (const auto& [project, files] : tree) {
        for (const auto& [path, spelling] : files) {
            spellings.push_back(&spelling);
        }
    }
    // Sized beforehand so that each run writes its own elements and the threads need no lock: no
    // element moves, and no two runs share an index.
    std::vector<Status> errors(spellings.size());
    constexpr std::size_t kRun = 256;
    // Rounds up, so a partial last run counts: 600 spellings give (600 + 255) / 256 = 3 runs, the
    // third covering 512 to 599, where min cuts its end from 768. No spellings give 0 runs.
    const std::size_t runs = (spellings.size() + kRun - 1) / kRun;
    engine::ParallelFor(runs, std::min<std::size_t>(platform::UsableCores(), 2), {},
                        [&](std::size_t run) {
                            platform::ReadableFileCheck check;
                            const std::size_t end = std::min(spellings.size(), (run + 1) * kRun);
                            for (std::size_t i = run * kRun; i < end; ++i) {
                                errors[i] = check.Check(*spellings[i]);
                            }
                        });
    std::unordered_map<std::string_view, Status> errorOf;
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        errorOf.emplace(*spellings[i], errors[i]);
    }
    return ReportOf(tree, [&](const std::string& spelling) { return errorOf[spelling]; });
}

// Names every listed source that could not be read, then one summary line.
void ReportUnreadable(const SourceReport& report, std::ostream& warn) {
    if (report.unreadable.empty()) {
        return;
    }
    for (const std::string& file : report.unreadable) {
        warn << "quillmark view: warning: cannot read " << file << "\n";
    }
    warn << "quillmark view: " << report.scanned << " files scanned, " << report.unreadable.size()
         << " listed but not readable\n";
}

// Swallows what --quiet silences.
std::ostream& NullStream() {
    // A stream without a buffer is in the bad state from the start, so insertions into it do
    // nothing and callers can write warnings without asking about --quiet.
    static std::ostream null(nullptr);
    return null;
}

// References to what RunViewCommand holds in its locals and parameters, which outlive either
// route. options is not const because ViewDirectly puts the stored sort columns into it when
// --sort gave none.
struct View {
    ViewOptions& options;
    const ViewSettings& settings;
    host::standin::Workspace& workspace;
    const std::vector<std::string>& extensions;
    std::ostream& out;
    std::ostream& err;
    std::ostream& warn;
};

std::string BannerOf(const host::standin::Workspace& workspace) {
    return "Quillmark " QM_VERSION ": findings of " + workspace.Path();
}

// The engine called directly: parse, wait, list.
int ViewDirectly(View& view, bool progressToTerminal, const engine::ParseGate& gate,
                 std::shared_ptr<void>* keepUntilExit) {
    ViewOptions& options = view.options;
    const ViewSettings& settings = view.settings;
    const host::standin::Workspace& workspace = view.workspace;
    const std::vector<std::string>& extensions = view.extensions;
    std::ostream& out = view.out;
    std::ostream& err = view.err;
    std::ostream& warn = view.warn;
    std::vector<std::string> projects;
    std::map<std::string, std::string> projectNames;
    for (const host::standin::WorkspaceProject& project : workspace.Projects()) {
        projectNames.emplace(platform::AsciiLower(project.path), project.name);
        projects.push_back(project.path);  // opened as spelled, keyed in lower case
    }
    std::vector<std::string> keywords = settings.keywords;
    if (options.keyword &&
        std::find(keywords.begin(), keywords.end(), *options.keyword) == keywords.end()) {
        keywords.push_back(*options.keyword);
    }

    // Shared, because the output job is given the database too and keepUntilExit may hold it
    // beyond this function. The gate, the extensions and the sources of projects that carry their
    // own list are set before RunParse starts the parse.
    auto database = std::make_shared<engine::CKeywordDatabase>(projects, keywords);
    database->SetParseGate(gate);
    database->SetExtensions(extensions);
    for (const host::standin::WorkspaceProject& project : workspace.Projects()) {
        if (!project.sources.empty()) {
            database->SetProjectSources(project.path, project.sources);
        }
    }
    platform::ThreadHandle parse = database->RunParse();
    if (!parse) {
        err << "quillmark view: cannot start the parse thread\n";
        return kExitError;
    }
    const auto started = std::chrono::steady_clock::now();
    // A false result implies that parseTimeMs has a value, since WaitForParse without a limit
    // waits until the parse ends; that is why the message may read it.
    if (!WaitForParse(*database, parse, options.parseTimeMs, progressToTerminal && !options.quiet,
                      err)) {
        err << "quillmark view: the parse did not end within " << *options.parseTimeMs << " ms\n";
        // The caller's pointer shares ownership, so the database lives on for the parse thread
        // after this function returns. Without such a pointer the parse is stopped here, before
        // the local owner lets go.
        if (keepUntilExit != nullptr) {
            // Only asked to stop: a parse held in a read that does not
            // return ends with the process rather than being waited for.
            parse.RequestStop();
            *keepUntilExit = database;
        } else {
            database->Stop();
        }
        return kExitTimeLimit;
    }

    if (!options.quiet) {
        ReportUnreadable(ReportOfDatabase(*database), warn);  // never shown when quiet
    }

    // "--active-only" lists the active project alone, every project when
    // there is none.
    std::string projectFilter;
    const host::standin::WorkspaceProject* active = workspace.ActiveProject();
    if ((options.activeOnly || settings.activeOnly) && active != nullptr) {
        projectFilter = platform::AsciiLower(active->path);
    }

    auto console = std::make_shared<ConsoleApplication>(out);
    if (options.format != engine::FindingListing::Format::Json) {
        // JSON lines stay JSON from the first line on.
        console->PrintToOutputWindow(platform::NarrowToUtf16(BannerOf(workspace)));
    }
    engine::COutputJob job(std::make_shared<addin::ApplicationOutput>(console), database,
                           options.keyword.value_or(""), projectFilter);
    job.SetFormat(options.format);
    job.SetProjectNames(std::move(projectNames));
    // The stored output columns unless --sort names others; a stored name
    // that is no column orders nothing.
    if (options.sortKeys.empty()) {
        for (const std::string& name : settings.outputColumns) {
            options.sortKeys.push_back(engine::FindingColumnFromName(name));
        }
    }
    if (options.sortKeys.empty()) {
        options.sortKeys.push_back(engine::FindingColumn::FileDirectory);
    }
    for (engine::FindingColumn key : options.sortKeys) {
        job.AddSortKey(key);
    }
    std::uint32_t printLimit = platform::kInfinite;
    if (options.storedLimits) {
        // The View command gives the whole request (parse and print) this long.
        auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - started)
                         .count();
        // What the parse left of showTimeMs: of 5000 ms, a parse of 3200 leaves 1800. After 6000
        // the difference is -1000, which 64-bit signed arithmetic keeps negative, so max turns it
        // into 0 and the wait below just looks whether the listing has ended; in unsigned
        // arithmetic it would have become a very long wait.
        printLimit = static_cast<std::uint32_t>(
            std::max<std::int64_t>(0, std::int64_t{settings.showTimeMs} - spent));
    }
    // Without --stored-limits the wait is unlimited, which is why the message speaks of
    // showTimeMs. Reset is called before returning, while console and database are still owned
    // here.
    if (job.Start().Wait(printLimit) != platform::kWaitObject0) {
        job.Reset();
        err << "quillmark view: the listing did not end within " << settings.showTimeMs
            << " ms (sorting_optdlg\\showtime)\n";
        return kExitTimeLimit;
    }
    if (keepUntilExit != nullptr) {
        *keepUntilExit = database;
    }
    // Buffered lines may meet a full disk or a closed pipe only when flushed, so the stream is
    // tested after that and a lost listing is not reported as exit code 0.
    out.flush();
    if (!out) {
        err << "quillmark view: cannot write the findings to standard output\n";
        return kExitError;
    }
    return 0;
}

// A folder's projects for a workspace file, in the workspace's order.
std::vector<AddInViewRequest::FolderProject> FolderProjectsOf(
    const host::standin::Workspace& workspace) {
    std::vector<AddInViewRequest::FolderProject> result;
    for (const host::standin::WorkspaceProject& project : workspace.Projects()) {
        result.push_back({project.name, platform::AsciiLower(project.path), project.sources});
    }
    return result;
}

// Through the add-in module in the headless stand-in IDE: the options
// become the run's settings, the popup's answer and the active project.
int ViewThroughAddIn(View& view, const std::string& module,
                     std::vector<AddInViewRequest::FolderProject> folderProjects, bool progress,
                     std::shared_ptr<void>* keepUntilExit) {
    // The callbacks stored in the request capture locals of this function by reference, among them
    // the lock and the drawn flag. This holds because no print comes after RunViewThroughAddIn has
    // returned, and the background check is waited for before any return.
    const ViewOptions& options = view.options;
    AddInViewRequest request;
    request.module = module;
    request.workspace = view.workspace.Path();
    request.folderProjects = std::move(folderProjects);
    request.registry = options.registry;
    request.storedKeywords = view.settings.keywords;
    request.keyword = options.keyword;
    request.active = options.active;
    request.activeOnly = options.activeOnly;
    // Column values go back to names, so "file-name" and "file_name" from the command line reach
    // the request in the one spelling FindingColumnName gives. Without --sort the list stays
    // empty.
    for (engine::FindingColumn column : options.sortKeys) {
        request.sortColumns.emplace_back(engine::FindingColumnName(column));
    }
    // Under --stored-limits parseTimeMs already holds the stored parse limit, put there by
    // RunViewCommand, so one expression covers both options; the show time has no option of its
    // own.
    request.parseTimeMs = options.parseTimeMs.value_or(platform::kInfinite);
    request.showTimeMs = options.storedLimits ? view.settings.showTimeMs : platform::kInfinite;
    // Standard error's last line is shared: the progress is drawn on this
    // thread, the listing (and the warnings before it) comes from the
    // add-in's printing thread and clears it first; the next tick draws it
    // again below the lines.
    std::mutex terminal;
    bool drawn = false;  // under terminal
    // To be called with terminal held: without it a progress tick could draw between the erase and
    // the flag's reset, and its line would be left standing among the findings.
    auto clearProgress = [&] {
        if (drawn) {
            view.err << "\r\033[K" << std::flush;
            drawn = false;
        }
    };
    if (progress) {
        // The parse's own progress is the add-in's; the IDE sees the time
        // and the findings it lists.
        request.progress = [&](std::chrono::milliseconds spent, std::size_t lines) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.1f",
                          static_cast<double>(spent.count()) / 1000.0);
            std::lock_guard lock(terminal);
            view.err << "\r\033[Kthrough the add-in: " << seconds << " s, " << lines
                     << (lines == 1 ? " line" : " lines") << " listed" << std::flush;
            drawn = true;
        };
    }

    // The sources the add-in cannot read are found beside its parse (not
    // at all when warnings are off); they are named before the listing's
    // first line.
    std::future<SourceReport> unreadable;
    // Runs on a thread of its own, beside the add-in's parse, and reads view by reference, so it
    // has to end before this function does. When quiet, the future stays without a state and
    // valid() is false, which the places below test.
    if (!options.quiet) {
        unreadable = std::async(std::launch::async,
                                [&] { return ReportOfProjects(view.workspace, view.extensions); });
    }
    bool begun = false;
    // Gives the warnings and the banner once, ahead of the first output. The printing thread calls
    // it under terminal; the later call runs after printing has ended. get() blocks until the
    // background check is done, so the first lines wait for it, and it leaves the future invalid,
    // which keeps the later wait from touching a used result.
    auto begin = [&] {
        if (!begun) {
            begun = true;
            if (unreadable.valid()) {
                ReportUnreadable(unreadable.get(), view.warn);
            }
            view.out << BannerOf(view.workspace) << '\n';
        }
    };
    // Printed as the add-in lists them, on its printing thread: a listing
    // may have hundreds of thousands of lines, and none is kept.
    request.print = [&](std::string_view findings) {
        std::lock_guard lock(terminal);
        clearProgress();
        begin();
        view.out.write(findings.data(), static_cast<std::streamsize>(findings.size()));
        if (progress) {
            view.out.flush();  // before the progress comes back below it
        }
        return static_cast<bool>(view.out);
    };
    AddInViewResult result = RunViewThroughAddIn(request, keepUntilExit != nullptr);
    {
        std::lock_guard lock(terminal);  // no print comes after RunViewThroughAddIn
        clearProgress();
    }
    if (keepUntilExit != nullptr) {
        // Also after a time limit: a thread still held in a slow read ends
        // with the process instead of being waited for.
        *keepUntilExit = result.loaded;
    }
    // wait, not get: the report is still needed by begin() when no line has been printed.
    if (unreadable.valid()) {
        unreadable.wait();  // also when nothing is listed
    }
    using Outcome = AddInViewResult::Outcome;
    if (result.outcome == Outcome::CannotLoad) {
        view.err << "quillmark view: " << result.error << "\n";
        return kExitError;
    }
    if (result.outcome == Outcome::NoSuchProject) {
        view.err << "quillmark view: " << view.workspace.Path() << ": no project named \""
                 << *options.active << "\"\n";
        return kExitUsage;
    }
    // The View gives the whole request showtime, the parse parsetime: what
    // ran out is told by the time spent, or by a listing that had begun.
    const bool listingLimit =
        result.outcome == Outcome::TimeLimit &&
        (begun || (options.storedLimits &&
                   result.spent.count() >= static_cast<std::int64_t>(view.settings.showTimeMs)));
    // With showtime at 5000 under --stored-limits and nothing printed, a stop after 5200 ms counts
    // as the listing's limit, one after 3000 ms as the parse's. Without --stored-limits the show
    // time is unlimited, so a stop before the first line is put down to the parse.
    if (result.outcome == Outcome::TimeLimit && !listingLimit) {
        view.err << "quillmark view: the parse did not end within " << request.parseTimeMs
                 << " ms\n";
        return kExitTimeLimit;
    }
    // Stands below the returns for a failed load, an unknown project and a parse limit, so those
    // add no banner; after a first print it does nothing.
    begin();  // an empty listing still has its banner
    if (listingLimit) {
        view.err << "quillmark view: the listing did not end within " << view.settings.showTimeMs
                 << " ms (sorting_optdlg\\showtime)\n";
        return kExitTimeLimit;
    }
    view.out.flush();
    if (!view.out) {
        view.err << "quillmark view: cannot write the findings to standard output\n";
        return kExitError;
    }
    return 0;
}

}  // namespace

// A raw literal, so the backslashes of setting names and the quotes print as written; a closing
// parenthesis followed at once by a quote would end it. The option names, defaults and exit codes
// are written out by hand and have to follow ParseOptions and the constants above when those
// change.
const char* ViewUsage() {
    return R"(usage: quillmark view [WORKSPACE] [options]

Lists the marked lines of a Visual C++ workspace (.dsw) or project (.dsp) as
compiler-style lines "dir/name.ext(line): keyword : text", each with the
comment lines that follow it. Without WORKSPACE the demo workspace is used.
WORKSPACE may also be a folder: every file below it with a listed extension
(keywords_optdlg\extensions) is scanned, hidden folders and links to folders
skipped, one project per first-level folder (the files at the top form a
project named after the folder).
The keywords (search\search1, ...), the output columns
(sorting_optdlg\output1, ...) and workspace_optdlg\activeonly come from the
settings; see quillmark settings --help.

options:
  --keyword TEXT     list only this keyword's findings (scanned even when it
                     is not in the keyword list); default: every keyword;
                     "// " (every comment) only adds the lines that follow
                     a finding and is never listed
  --active NAME      make project NAME the active project (default: the first)
  --active-only      list the active project's findings only (also when
                     workspace_optdlg\activeonly is 1)
  --sort COLUMNS     order by these columns, most significant first, separated
                     by commas: "file name", "file directory", "file extension",
                     "search keyword", "search results" (dashes may stand for
                     spaces); default: the stored columns, else file-directory
  --parse-time MS    give up when the parse takes longer than MS milliseconds
                     (exit code 3); default: wait for the parse to end
  --stored-limits    apply the IDE's limits from the settings instead:
                     sorting_optdlg\parsetime for the parse and
                     sorting_optdlg\showtime for the whole listing
  --format FORM      the form of the lines: msvc (default, as above), gnu
                     ("path:line: keyword text", for emacs, grep-style tools
                     and editors) or json (one object per line with project,
                     path, line, keyword and text)
  -q, --quiet        no warnings and no progress on standard error
  --registry FILE    the settings (registry) file for this run
  -h, --help         show this text

Sources a project lists but that cannot be read are named on standard error,
with a summary line "N files scanned, M listed but not readable".

The listing is the add-in's own: its module (Quillmark.so beside quillmark,
or $QUILLMARK_MODULE) is registered on a copy of the settings, loaded into
the stand-in IDE without a screen, and its View command is run with the
popup answered ("Show &All..." or the item of --keyword); the options become
the copy's settings (--sort: sorting_optdlg\output%d, --active-only:
workspace_optdlg\activeonly, the time limits) and the IDE's active project,
and a folder is handed over as a workspace file of the run's own. The gnu
and json forms, and a folder whose names a workspace file cannot hold (a
backslash, a quote or a line break in them, white space at their end), are
listed by the engine directly, with the same lines. Through the add-in the
progress line shows the time spent and the findings listed so far.

exit codes: 0 listed (also when nothing was found), 1 the workspace cannot be
read, 2 bad command line, 3 the parse time limit passed.
)";
}

// Bad options and --help are dealt with before settings or workspace are read. The order after
// that matters: the extensions from the settings are needed to scan a folder, and the active
// project can be set only once the workspace is loaded. module is used on the add-in route alone,
// while a gate that is set forces the direct one.
int RunViewCommand(const std::vector<std::string>& args, const std::string& module,
                   std::ostream& out, std::ostream& err, bool progressToTerminal,
                   const engine::ParseGate& gate, std::shared_ptr<void>* keepUntilExit) {
    ViewOptions options;
    std::string error;
    if (!ParseOptions(args, options, error)) {
        err << "quillmark view: " << error << "\n(see quillmark view --help)\n";
        return kExitUsage;
    }
    if (options.help) {
        out << ViewUsage();
        return 0;
    }

    ViewSettings settings = LoadViewSettings(options.registry);
    const std::vector<std::string> extensions =
        engine::CProjectReader::ParseExtensions(settings.extensions);
    // The error_code form does not throw: a path that is missing gives false and goes on to Load,
    // whose status decides.
    std::error_code folderCheck;
    const bool folder = std::filesystem::is_directory(options.workspace, folderCheck);
    StatusOr<host::standin::Workspace> workspace =
        folder ? host::standin::Workspace::ScanDirectory(options.workspace, extensions)
               : host::standin::Workspace::Load(options.workspace);
    if (!workspace) {
        err << "quillmark view: cannot read workspace " << workspace.status().Message() << "\n";
        return kExitError;
    }
    std::ostream& warn = options.quiet ? NullStream() : err;
    if (!workspace->Recognised()) {
        warn << "quillmark view: warning: " << workspace->Path()
             << " is not a workspace or project file (no project line, no SOURCE= line)\n";
    }
    // Changes the workspace itself, so ViewDirectly finds the choice through ActiveProject; the
    // add-in route passes the name on in its request.
    if (options.active && !workspace->SetActiveProject(*options.active)) {
        err << "quillmark view: " << workspace->Path() << ": no project named \"" << *options.active
            << "\"\n";
        return kExitUsage;
    }

    if (!settings.registryError.empty()) {
        warn << "quillmark view: warning: " << settings.registryError
             << "; using the default settings\n";
    }
    if (std::find(settings.keywords.begin(), settings.keywords.end(), engine::kAllComments) !=
        settings.keywords.end()) {
        warn << "quillmark view: warning: the stored keyword \"// \" matches every comment; it "
                "only adds the lines that follow a finding and is never listed itself\n";
    }
    // ParseOptions has refused --parse-time beside this flag, so no given limit is overwritten.
    // Both routes read the parse limit from options.
    if (options.storedLimits) {
        options.parseTimeMs = settings.parseTimeMs;
    }
    for (const host::standin::WorkspaceProject& project : workspace->Projects()) {
        if (project.sources.empty()) {
            // Opened just to learn whether it can be; the descriptor is released at the end of the
            // if. Projects with a source list of their own are passed over, since that list is
            // used in place of the file.
            if (StatusOr<platform::UniqueFd> fd = platform::OpenRegularFile(project.path); !fd) {
                // The engine skips such a project silently; a person wants to know.
                warn << "quillmark view: warning: project \"" << project.name
                     << "\": " << project.path << ": " << fd.status().Message() << "\n";
            }
        }
    }

    View view{options, settings, *workspace, extensions, out, err, warn};
    // The add-in lists in the compiler's form; the other forms, a folder no
    // workspace file can name, and a given gate (tests) take the engine
    // directly.
    std::vector<AddInViewRequest::FolderProject> folderProjects;
    bool throughAddIn = options.format == engine::FindingListing::Format::Msvc && !gate;
    if (throughAddIn && folder) {
        folderProjects = FolderProjectsOf(*workspace);
        // One project that a workspace file cannot hold sends the whole folder to the engine; a
        // folder without projects passes, as all_of is true for an empty range. For a workspace
        // file folderProjects stays empty.
        throughAddIn =
            std::all_of(folderProjects.begin(), folderProjects.end(), FitsAWorkspaceFile);
    }
    if (throughAddIn) {
        return ViewThroughAddIn(view, module, std::move(folderProjects),
                                progressToTerminal && !options.quiet, keepUntilExit);
    }
    return ViewDirectly(view, progressToTerminal, gate, keepUntilExit);
}

}  // namespace qm::cli
