#include "cli/view/ViewVerb.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "cli/view/AddInPath.h"
#include "cli/view/DirectPath.h"
#include "cli/view/ViewUsage.h"
#include "engine/CProjectReader.h"
#include "platform/fs/File.h"

namespace qm::cli {

namespace {

// Swallows what --quiet silences.
std::ostream& NullStream() {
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
    if (std::find(settings.keywords.begin(), settings.keywords.end(), engine::kAllComments) !=
        settings.keywords.end()) {
        warn << "quillmark view: warning: the stored keyword \"// \" matches every comment; it "
                "only adds the lines that follow a finding and is never listed itself\n";
    }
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

ViewOutcome View(const std::vector<std::string>& args, const std::string& module, std::ostream& out,
                 std::ostream& err, bool progressToTerminal, const engine::ParseGate& gate,
                 std::shared_ptr<void>* keepUntilExit) {
    StatusOr<ViewOptions> parsed = ParseViewOptions(args);
    if (!parsed) {
        return ViewOutcome::BadCommandLine(parsed.status());
    }
    const ViewOptions& options = *parsed;
    if (options.help) {
        out << ViewUsage();
        return ViewOutcome::HelpShown();
    }

    const ViewSettings settings = LoadViewSettings(options.registry);
    const std::vector<std::string> extensions =
        engine::CProjectReader::ParseExtensions(settings.extensions);
    std::error_code folderCheck;
    const bool folder = std::filesystem::is_directory(options.workspace, folderCheck);
    StatusOr<host::standin::Workspace> workspace =
        folder ? host::standin::Workspace::ScanDirectory(options.workspace, extensions)
               : host::standin::Workspace::Load(options.workspace);
    if (!workspace) {
        return ViewOutcome::Failed(
            Status::Error("cannot read workspace " + workspace.status().Message()));
    }
    std::ostream& warn = options.quiet ? NullStream() : err;
    if (!workspace->Recognised()) {
        warn << "quillmark view: warning: " << workspace->Path()
             << " is not a workspace or project file (no project line, no SOURCE= line)\n";
    }
    if (options.active && !workspace->SetActiveProject(*options.active)) {
        return ViewOutcome::NoSuchProject(workspace->Path(), *options.active);
    }
    WarnAboutTheSettingsAndProjects(settings, *workspace, warn);
    if (folder && std::all_of(workspace->Projects().begin(), workspace->Projects().end(),
                              [](const auto& project) { return project.sources.empty(); })) {
        // A folder with nothing to scan lists nothing, the same on every path.
        if (options.format != engine::FindingListing::Format::Json) {
            out << BannerOf(*workspace) << '\n';
        }
        warn << "quillmark view: 0 files scanned\n";
        return ViewOutcome::Listed();
    }

    const RunSettings runSettings =
        RunSettingsOf(settings.keywords, settings.parseTimeMs, settings.showTimeMs,
                      {options.keyword, options.storedLimits, options.parseTimeMs});
    const ViewRun view{options, settings, runSettings, *workspace, extensions, out, err, warn};
    // The add-in lists in the compiler's form; the other forms, a folder no
    // workspace file can name, and a given gate (tests) take the engine
    // directly.
    std::vector<AddInViewRequest::FolderProject> folderProjects;
    bool throughAddIn = options.format == engine::FindingListing::Format::Msvc && !gate;
    if (throughAddIn && folder) {
        folderProjects = FolderProjectsOf(*workspace);
        throughAddIn =
            std::all_of(folderProjects.begin(), folderProjects.end(), FitsAWorkspaceFile);
    }
    if (throughAddIn) {
        return ListThroughAddIn(view, module, std::move(folderProjects),
                                progressToTerminal && !options.quiet, keepUntilExit);
    }
    return ListDirectly(view, progressToTerminal, gate, keepUntilExit);
}

}  // namespace

int RunViewVerb(const std::vector<std::string>& args, const std::string& module, std::ostream& out,
                std::ostream& err, bool progressToTerminal, const engine::ParseGate& gate,
                std::shared_ptr<void>* keepUntilExit) {
    return ExitWith(View(args, module, out, err, progressToTerminal, gate, keepUntilExit), out,
                    err);
}

}  // namespace qm::cli
