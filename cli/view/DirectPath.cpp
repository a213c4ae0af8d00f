/*
 * Lists a workspace's findings by driving the engine itself: a keyword database is built from the
 * projects, its parse runs on a thread of its own, and an output job then prints the findings
 * through a console application. The gate, the extensions and the source lists are set before the
 * parse starts. A parse that cannot start or runs out of time returns early with its own outcome,
 * so neither the report of unreadable sources nor the listing begins on an unfinished parse.
 */
#include "cli/view/DirectPath.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/view/ConsoleApplication.h"
#include "cli/view/UnreadableSources.h"
#include "addin/view/ApplicationOutput.h"
#include "engine/COutputJob.h"
#include "engine/FindingColumn.h"
#include "platform/text/Ascii.h"
#include "platform/text/Encoding.h"

namespace qm::cli {

namespace {

// Waits for the parse, drawing a progress line on a terminal. False when
// the time limit passed first.
bool WaitForParse(engine::CKeywordDatabase& database, const platform::ThreadHandle& parse,
                  std::optional<std::uint32_t> limitMs, bool progress, std::ostream& err) {
    // The wait is cut into slices so that progress can be redrawn between them. Time is counted as
    // the sum of the slices: a limit of 250 ms is waited as 100, 100 and 50.
    constexpr std::uint32_t kTickMs = 100;
    std::uint64_t waited = 0;
    bool drawn = false;
    for (;;) {
        std::uint32_t slice = kTickMs;
        if (limitMs) {
            if (waited >= *limitMs) {
                break;
            }
            // The last slice is cut to what is left, so the wait does not overshoot the limit; the
            // test above has made sure that the difference is not zero.
            slice = static_cast<std::uint32_t>(std::min<std::uint64_t>(slice, *limitMs - waited));
        }
        if (parse.Wait(slice) == platform::kWaitObject0) {
            // Returns to the first column and erases the progress line, so that whatever is
            // written next does not run on from it.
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
    // A last look without waiting: the parse may have ended since the last slice, and with a limit
    // of 0 this is the only check made.
    return parse.Wait(0) == platform::kWaitObject0;
}

// The stored output columns unless --sort names others; a stored name
// that is no column orders nothing.
std::vector<engine::FindingColumn> SortKeysOf(const ViewRun& view) {
    // The fallback to the file directory depends on the list being empty, not on its names being
    // known: a stored list with nothing but unknown names is used as it stands.
    std::vector<engine::FindingColumn> keys = view.options.sortKeys;
    if (keys.empty()) {
        for (const std::string& name : view.settings.outputColumns) {
            keys.push_back(engine::FindingColumnFromName(name));
        }
    }
    if (keys.empty()) {
        keys.push_back(engine::FindingColumn::FileDirectory);
    }
    return keys;
}

}  // namespace

ViewOutcome ListDirectly(const ViewRun& view, bool progressToTerminal,
                         const engine::ParseGate& gate, std::shared_ptr<void>* keepUntilExit) {
    const ViewOptions& options = view.options;
    const host::standin::Workspace& workspace = view.workspace;
    const RunSettings& run = view.runSettings;
    std::vector<std::string> projects;
    std::map<std::string, std::string> projectNames;
    for (const host::standin::WorkspaceProject& project : workspace.Projects()) {
        // emplace keeps the first name when two projects have paths that differ only in case,
        // while both paths still go to the database.
        projectNames.emplace(platform::AsciiLower(project.path), project.name);
        projects.push_back(project.path);  // opened as spelled, keyed in lower case
    }

    auto database = std::make_shared<engine::CKeywordDatabase>(projects, run.keywords);
    database->SetParseGate(gate);
    database->SetExtensions(view.extensions);
    for (const host::standin::WorkspaceProject& project : workspace.Projects()) {
        if (!project.sources.empty()) {
            database->SetProjectSources(project.path, project.sources);
        }
    }
    // Everything the parse depends on has been set by now; the settings above belong before this
    // call, since the thread may begin reading at once.
    platform::ThreadHandle parse = database->RunParse();
    if (!parse) {
        return ViewOutcome::Failed(Status::Error("cannot start the parse thread"));
    }
    const auto started = std::chrono::steady_clock::now();
    // The infinite value becomes "no limit", which lets WaitForParse loop until the parse ends
    // instead of comparing against a number.
    const std::optional<std::uint32_t> parseLimit =
        run.parseTimeMs == platform::kInfinite ? std::nullopt : std::optional(run.parseTimeMs);
    if (!WaitForParse(*database, parse, parseLimit, progressToTerminal && !options.quiet,
                      view.err)) {
        if (keepUntilExit != nullptr) {
            // Only asked to stop: a parse held in a read that does not
            // return ends with the process rather than being waited for.
            parse.RequestStop();
            *keepUntilExit = database;
        } else {
            database->Stop();
        }
        return ViewOutcome::ParseTimeLimit(run.parseTimeMs);
    }

    if (!options.quiet) {
        ReportUnreadable(ReportOfDatabase(*database), view.warn);  // never shown when quiet
    }

    // "--active-only" lists the active project alone, every project when
    // there is none.
    std::string projectFilter;
    const host::standin::WorkspaceProject* active = workspace.ActiveProject();
    if ((options.activeOnly || view.settings.activeOnly) && active != nullptr) {
        // Lower case, as the keys of projectNames are, so that the spelling of the path in the
        // workspace does not matter.
        projectFilter = platform::AsciiLower(active->path);
    }

    auto console = std::make_shared<ConsoleApplication>(view.out);
    if (options.format != engine::FindingListing::Format::Json) {
        // JSON lines stay JSON from the first line on.
        console->PrintToOutputWindow(platform::NarrowToUtf16(BannerOf(workspace)));
    }
    engine::COutputJob job(std::make_shared<addin::ApplicationOutput>(console), database,
                           options.keyword.value_or(""), projectFilter);
    job.SetFormat(options.format);
    job.SetProjectNames(std::move(projectNames));
    for (engine::FindingColumn key : SortKeysOf(view)) {
        job.AddSortKey(key);
    }
    std::uint32_t printLimit = platform::kInfinite;
    if (run.showTimeMs != platform::kInfinite) {
        // The View command gives the whole request (parse and print) this long.
        auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - started)
                         .count();
        // What the parse used is taken off: with 5000 ms allowed and 3200 spent, 1800 remain for
        // printing. When 6000 were spent the difference is negative and is raised to 0, as the
        // cast to unsigned would otherwise turn it into a very long wait.
        printLimit = static_cast<std::uint32_t>(
            std::max<std::int64_t>(0, std::int64_t{run.showTimeMs} - spent));
    }
    if (job.Start().Wait(printLimit) != platform::kWaitObject0) {
        job.Reset();
        return ViewOutcome::ListingTimeLimit(run.showTimeMs);
    }
    if (keepUntilExit != nullptr) {
        *keepUntilExit = database;
    }
    return ViewOutcome::Listed();
}

}  // namespace qm::cli
