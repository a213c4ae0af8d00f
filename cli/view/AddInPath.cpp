#include "cli/view/AddInPath.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>

#include "cli/view/UnreadableSources.h"
#include "engine/FindingColumn.h"
#include "platform/text/Ascii.h"

namespace qm::cli {

std::vector<AddInViewRequest::FolderProject> FolderProjectsOf(host::standin::Workspace& workspace) {
    std::vector<AddInViewRequest::FolderProject> result;
    for (host::standin::WorkspaceProject& project : workspace.TakeProjects()) {
        result.push_back({std::move(project.name), platform::AsciiLower(project.path),
                          std::move(project.sources)});
    }
    return result;
}

ViewOutcome ListThroughAddIn(const ViewRun& view, const std::string& module,
                             std::vector<AddInViewRequest::FolderProject> folderProjects,
                             bool progress, std::shared_ptr<void>* keepUntilExit) {
    const ViewOptions& options = view.options;
    AddInViewRequest request;
    request.module = module;
    request.workspace = view.workspace.Path();
    request.folderProjects = std::move(folderProjects);
    request.registry = options.registry;
    request.settings = view.runSettings;
    request.keyword = ListedKeyword(options);
    request.active = options.active;
    request.activeOnly = options.activeOnly;
    for (engine::FindingColumn column : options.sortKeys) {
        request.sortColumns.emplace_back(engine::FindingColumnName(column));
    }
    // Standard error's last line is shared: the progress is drawn on this
    // thread, the listing (and the warnings before it) comes from the
    // add-in's printing thread and clears it first; the next tick draws it
    // again below the lines.
    std::mutex terminal;
    bool drawn = false;  // under terminal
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

    // The sources the add-in's parse could not read, as it told the IDE
    // (not asked for when warnings are off); named before the listing's
    // first line.
    std::optional<SourceReport> unreadable;  // under terminal
    if (!options.quiet) {
        request.parseEnded = [&](const host::standin::KeptParseReport& told) {
            std::lock_guard lock(terminal);
            unreadable = ReportOfAddIn(told);
        };
    }
    bool begun = false;
    std::size_t listed = 0;  // under terminal
    auto begin = [&] {
        if (!begun) {
            begun = true;
            if (unreadable) {
                ReportUnreadable(*unreadable, view.warn);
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
        listed += static_cast<std::size_t>(std::count(findings.begin(), findings.end(), '\n'));
        if (progress) {
            view.out.flush();  // before the progress comes back below it
        }
        return static_cast<bool>(view.out);
    };
    StatusOr<AddInViewResult> ran = RunViewThroughAddIn(request, keepUntilExit != nullptr);
    {
        std::lock_guard lock(terminal);  // no print comes after RunViewThroughAddIn
        clearProgress();
    }
    if (keepUntilExit != nullptr && ran) {
        // Also after a time limit: a thread still held in a slow read ends
        // with the process instead of being waited for.
        *keepUntilExit = ran->loaded;
    }
    if (!ran) {
        return ViewOutcome::Failed(ran.status());
    }
    using Outcome = AddInViewResult::Outcome;
    const AddInViewResult& result = *ran;
    if (result.outcome == Outcome::NoSuchProject) {
        return ViewOutcome::NoSuchProject(view.workspace.Path(), *options.active);
    }
    // The View gives the whole request showtime, the parse parsetime: what
    // ran out is told by the time spent, or by a listing that had begun.
    const bool listingLimit =
        result.outcome == Outcome::TimeLimit &&
        (begun || (options.storedLimits &&
                   result.spent.count() >= static_cast<std::int64_t>(view.settings.showTimeMs)));
    if (result.outcome == Outcome::TimeLimit && !listingLimit) {
        return ViewOutcome::ParseTimeLimit(view.runSettings.parseTimeMs);
    }
    begin();  // an empty listing still has its banner
    if (listingLimit) {
        return ViewOutcome::ListingTimeLimit(view.settings.showTimeMs);
    }
    return ViewOutcome::Listed(listed);
}

}  // namespace qm::cli
