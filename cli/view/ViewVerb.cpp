/*
 * Carries out the view verb from command line to exit code. View parses the arguments, answers a
 * help request and wraps the output when relative paths are asked for, then hands over to List.
 * List loads the stored settings, opens the workspace or scans the folder, and merges stored and
 * given settings into one ViewRun. From there the listing takes one of two paths, through the
 * add-in or straight to the engine. Failures travel back as a ViewOutcome, while warnings go to a
 * stream that --quiet replaces with a silent one.
 */
#include "cli/view/ViewVerb.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/view/AddInPath.h"
#include "cli/view/DirectPath.h"
#include "cli/view/RelativePaths.h"
#include "cli/view/ViewUsage.h"
#include "engine/CProjectReader.h"
#include "host/standin/workspace/IgnoreFiles.h"
#include "platform/fs/File.h"
#include "platform/fs/Path.h"

namespace qm::cli {

namespace {

// Swallows what --quiet silences.
std::ostream& NullStream() {
    // A stream without a buffer is in a failed state from the start, so whatever is written to it
    // is dropped. It is static because callers keep the reference.
    static std::ostream null(nullptr);
    return null;
}

// Warns about what the run goes on without: settings it cannot read, a
// stored keyword that never lists, a project file it cannot open.
void WarnAboutTheSettingsAndProjects(const ViewSettings& settings,
                                     const host::standin::Workspace& workspace,
                                     std::ostream& warn) {
    if (!settings.registryError.empty()) {
        warn << "quillmark view: warning: " << settings.registryError
             << "; using the default settings\n";
    }
    for (const std::string& unreadable : settings.readWarnings) {
        warn << "quillmark view: warning: " << unreadable << "\n";
    }
    // Only a stored keyword equal to the whole marker counts; a longer one that merely contains it
    // gives no warning.
    if (std::find(settings.keywords.begin(), settings.keywords.end(), engine::kAllComments) !=
        settings.keywords.end()) {
        warn << "quillmark view: warning: the stored keyword \"// \" matches every comment; it "
                "only adds the lines that follow a finding and is never listed itself\n";
    }
    // A project that already carries its list of sources does not need its file opened, so only
    // those without one are tried. The file is opened just to learn whether that works, and
    // nothing is read from it.
    for (const host::standin::WorkspaceProject& project : workspace.Projects()) {
        if (!project.sources.empty()) {
            continue;
        }
        if (StatusOr<platform::UniqueFd> opened = platform::OpenRegularFile(project.path);
            !opened) {
            // The engine skips such a project silently; a person wants to know.
            warn << "quillmark view: warning: project \"" << project.name << "\": " << project.path
                 << ": " << opened.status().Message() << "\n";
        }
    }
}

ViewOutcome List(const ViewOptions& options, const std::string& module, std::ostream& out,
                 std::ostream& err, bool progressToTerminal, const engine::ParseGate& gate,
                 std::shared_ptr<void>* keepUntilExit) {
    const ViewSettings settings = LoadViewSettings(options.registry);
    const std::vector<std::string> extensions =
        engine::CProjectReader::ParseExtensions(settings.extensions);
    // With the error code, a path that cannot be examined gives false instead of an exception.
    // Such a path then goes to Workspace::Load, and its failure is what the user sees.
    std::error_code folderCheck;
    const bool folder = std::filesystem::is_directory(options.workspace, folderCheck);
    std::ostream& warn = options.quiet ? NullStream() : err;
    // A folder's ignore files, unless --no-ignore.
    std::unique_ptr<host::standin::IgnoreFiles> ignore;
    if (folder && !options.noIgnore) {
        StatusOr<std::unique_ptr<host::standin::IgnoreFiles>> rules =
            host::standin::IgnoreFiles::For(options.workspace);
        if (rules) {
            // If the rules cannot be read, the pointer stays null and the scan below runs without
            // them.
            ignore = std::move(*rules);
        } else {
            warn << "quillmark view: warning: " << rules.status().Message()
                 << "; scanning every file\n";
        }
    }
    StatusOr<host::standin::Workspace> workspace =
        folder
            ? host::standin::Workspace::ScanDirectory(options.workspace, extensions, ignore.get())
            : host::standin::Workspace::Load(options.workspace);
    if (!workspace) {
        return ViewOutcome::Failed(
            Status::Error("cannot read workspace " + workspace.status().Message()));
    }
    // This is a warning only: the run goes on with whatever the file gave.
    if (!workspace->Recognised()) {
        warn << "quillmark view: warning: " << workspace->Path()
             << " is not a workspace or project file (no project line, no SOURCE= line)\n";
    }
    // The active project is set before anything uses the workspace. An unknown name ends the run
    // here, ahead of the warnings about settings and projects.
    if (options.active && !workspace->SetActiveProject(*options.active)) {
        return ViewOutcome::NoSuchProject(workspace->Path(), *options.active);
    }
    WarnAboutTheSettingsAndProjects(settings, *workspace, warn);
    // The test also holds for a folder with no projects at all, since all_of is true for an empty
    // range. One project with a single source is enough to go on.
    if (folder && options.format != ListingForm::Sarif &&
        std::all_of(workspace->Projects().begin(), workspace->Projects().end(),
                    [](const auto& project) { return project.sources.empty(); })) {
        // A folder with nothing to scan lists nothing, the same on every
        // path (a SARIF document says so itself).
        if (options.format != ListingForm::Json) {
            out << BannerOf(*workspace) << '\n';
        }
        warn << "quillmark view: 0 files scanned\n";
        return ViewOutcome::Listed();
    }

    // What the command line gives is passed beside the stored keywords and time limits, so that
    // one object describes the run for both paths.
    RunSettings runSettings =
        RunSettingsOf(settings.keywords, settings.parseTimeMs, settings.showTimeMs,
                      {ListedKeyword(options), options.storedLimits, options.parseTimeMs});
    if (options.keywords.size() > 1) {
        // Several keywords: the run searches for those alone and lists all
        // it finds, on either path.
        runSettings.keywords = options.keywords;
        runSettings.keywordAdded = true;
    }
    // Built only after the keywords above are final, because both paths take their settings from
    // it.
    const ViewRun view{options, settings, runSettings, *workspace, extensions, out, err, warn};
    // The add-in lists in the compiler's form; the other forms, a folder no
    // workspace file can name, and a given gate (tests) take the engine
    // directly.
    bool throughAddIn = options.format == ListingForm::Msvc && !gate;
    // One project that does not fit sends the whole listing to the engine: with three projects of
    // which one fails the test, none goes through the add-in.
    if (throughAddIn && folder) {
        throughAddIn = std::all_of(
            workspace->Projects().begin(), workspace->Projects().end(),
            [](const auto& project) { return FitsAWorkspaceFile(project.name, project.sources); });
    }
    if (throughAddIn) {
        // The folder's lists go on to the add-in's project files: the
        // listing needs only the workspace's path from here on.
        std::vector<AddInViewRequest::FolderProject> folderProjects;
        // For a workspace file the list stays empty, as its projects have files of their own.
        if (folder) {
            folderProjects = FolderProjectsOf(*workspace);
        }
        return ListThroughAddIn(view, module, std::move(folderProjects),
                                progressToTerminal && !options.quiet, keepUntilExit);
    }
    return ListDirectly(view, progressToTerminal, gate, keepUntilExit);
}

// The listing, and with --fail-on-findings a failure when it holds anything.
ViewOutcome View(const std::vector<std::string>& args, const std::string& module, std::ostream& out,
                 std::ostream& err, bool progressToTerminal, const engine::ParseGate& gate,
                 std::shared_ptr<void>* keepUntilExit) {
    StatusOr<ViewOptions> options = ParseViewOptions(args);
    if (!options) {
        return ViewOutcome::BadCommandLine(options.status());
    }
    // Help is answered before any settings or workspace are touched, so it works with an unusable
    // workspace too.
    if (options->help) {
        out << ViewUsage();
        return ViewOutcome::HelpShown();
    }
    ViewOutcome outcome;
    // The buffer stands between the listing and `out`. It is declared before the stream that
    // writes to it, so it is destroyed after it.
    if (options->relative && options->format != ListingForm::Sarif) {
        RelativePathsBuffer relative(out, platform::CurrentDirectory());
        std::ostream listing(&relative);
        outcome = List(*options, module, listing, err, progressToTerminal, gate, keepUntilExit);
        // Destroying a plain ostream does not flush it, so this passes on what is still held back
        // before the outcome is dealt with.
        listing.flush();
    } else {
        outcome = List(*options, module, out, err, progressToTerminal, gate, keepUntilExit);
    }
    // Failures, and listings that found nothing, keep their outcome whatever the option says.
    if (outcome.kind != ViewOutcome::Kind::Listed || outcome.findings == 0 ||
        !options->failOnFindings) {
        return outcome;
    }
    // One finding gives "1 finding listed (--fail-on-findings)", three give "3 findings listed
    // (--fail-on-findings)". With --quiet the message is empty, but the outcome is still
    // FindingsListed.
    const std::size_t n = outcome.findings;
    return ViewOutcome::FindingsListed(n, options->quiet ? std::string()
                                                         : std::to_string(n) +
                                                               (n == 1 ? " finding" : " findings") +
                                                               " listed (--fail-on-findings)");
}

}  // namespace

// Early returns and full listings alike end in ExitWith, the one place where an outcome becomes an
// exit code.
int RunViewVerb(const std::vector<std::string>& args, const std::string& module, std::ostream& out,
                std::ostream& err, bool progressToTerminal, const engine::ParseGate& gate,
                std::shared_ptr<void>* keepUntilExit) {
    return ExitWith(View(args, module, out, err, progressToTerminal, gate, keepUntilExit), out,
                    err);
}

}  // namespace qm::cli
