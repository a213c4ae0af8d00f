#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/addin/RunSettings.h"
#include "host/standin/ide/KeptParseReport.h"
#include "platform/status/Status.h"

namespace qm::cli {

// One `quillmark view` run through the add-in module: what the command line
// asked for, put into the add-in's own terms.
struct AddInViewRequest {
    std::string module;     // the add-in module's file
    std::string workspace;  // a .dsw or .dsp; unused with folderProjects
    // A folder's projects, written as a workspace file of the run's own.
    struct FolderProject {
        std::string name;
        std::string key;                   // the engine's key of the folder: its lower-case path
        std::vector<std::string> sources;  // as on disk
    };
    std::vector<FolderProject> folderProjects;
    std::string registry;  // the user's settings file; empty: the default
    // The keywords and time limits for the run's copy of the settings.
    RunSettings settings;
    std::optional<std::string> keyword;    // the popup's item; none: "Show &All..."
    std::optional<std::string> active;     // the IDE's active project, by name
    bool activeOnly = false;               // workspace_optdlg\activeonly 1 for the run
    std::vector<std::string> sortColumns;  // sorting_optdlg\output%d; empty: the stored ones
    // The findings as the "Macro" pane shows them, without the add-in's
    // banner: lines each ended by '\n', called on the add-in's printing
    // thread while the View runs. False stops the listing.
    std::function<bool(std::string_view findings)> print;
    // What the add-in's parse met, as the add-in told the IDE when the
    // parse ended: called once, before the first findings are printed (on
    // the printing thread), or after the View when it printed none; not at
    // all when the add-in told nothing or told of a parse it stopped.
    std::function<void(const host::standin::KeptParseReport& report)> parseEnded;
    // Called while the listing runs, every HeadlessIde::kTickMs, with the
    // time since the click and the findings listed so far: all the IDE
    // sees of the add-in's work.
    std::function<void(std::chrono::milliseconds spent, std::size_t lines)> progress;
};

struct AddInViewResult {
    enum class Outcome { Listed, TimeLimit, NoSuchProject };
    Outcome outcome = Outcome::Listed;
    // From the click on View to its end.
    std::chrono::milliseconds spent{0};
    // The stand-in IDE with the module still loaded, when asked to keep it.
    std::shared_ptr<void> loaded;
};

// Registers the module on a copy of the settings, loads it into the
// headless stand-in IDE, opens the workspace and runs the View command with
// the popup answered. With `keepLoaded` the module is not unloaded (a
// process about to end need not free the add-in's database). Fails when the
// settings copy, the module or the workspace cannot be had. The request's
// folder projects are moved into the run's workspace file and freed before
// the parse (a large folder's lists are megabytes).
StatusOr<AddInViewResult> RunViewThroughAddIn(AddInViewRequest& request, bool keepLoaded);

// Whether a workspace file can name the project `name` and its `sources`
// exactly: project files name
// a source on a line of its own, unquoted, with either slash.
bool FitsAWorkspaceFile(const std::string& name, const std::vector<std::string>& sources);

}  // namespace qm::cli
