#include "cli/addin/ViewThroughAddIn.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <future>
#include <mutex>
#include <numeric>
#include <optional>
#include <system_error>
#include <utility>

#include "cli/standin/HeadlessIde.h"
#include "cli/standin/RunRegistry.h"
#include "options/settings/SettingsStore.h"
#include "platform/fs/File.h"
#include "platform/registry/Registry.h"
#include "platform/text/Ascii.h"
#include "platform/thread/Thread.h"

namespace qm::cli {

namespace {

constexpr char kShowAll[] = "Show &All...";

// The run's copy of the settings, told what the command line asked for
// before the add-in reads it.
Status PrepareRunSettings(const AddInViewRequest& request) {
    options::SettingsStore store(platform::HKEY_CURRENT_USER, options::kSettingsKeyPath);
    QM_RETURN_IF_ERROR(store.Load());
    if (!request.sortColumns.empty()) {
        store.DeleteList(options::Keys::kOutputColumns).Ignore();  // replaced next
        store.SetList(options::Keys::kOutputColumns, request.sortColumns);
    }
    if (request.activeOnly) {
        store.SetInt(options::Keys::kActiveOnly, 1);
    }
    return WriteRunSettings(store, request.settings);
}

// The IDE, the module and the registry copy it was registered on, kept
// together so the registry outlives the module.
struct LoadedRun {
    std::unique_ptr<RunRegistry> registry;
    std::unique_ptr<HeadlessIde> ide;
    ~LoadedRun() { ide.reset(); }
};

// The folder's projects as a .dsw and one .dsp each, in `folder`; the
// workspace file's path.
StatusOr<std::string> WriteFolderWorkspace(
    const std::vector<AddInViewRequest::FolderProject>& projects,
    const std::filesystem::path& folder) {
    const Status failed = Status::Error("cannot write the folder's workspace file");
    std::error_code ec;
    std::filesystem::create_directory(folder, ec);
    // Each file is made relative to the folder: a large tree has hundreds.
    platform::UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) {
        return failed;
    }
    const auto write = [&dir](const char* name, std::string_view text) {
        platform::UniqueFd file(
            ::openat(dir.Get(), name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        return file && platform::WriteAll(file.Get(), text);
    };
    // Numbered so their paths sort as the folders' keys do: findings that
    // tie keep the same project order.
    std::vector<std::size_t> byKey(projects.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::stable_sort(byKey.begin(), byKey.end(), [&](std::size_t a, std::size_t b) {
        return projects[a].key < projects[b].key;
    });
    std::vector<std::size_t> rank(projects.size());
    for (std::size_t r = 0; r < byKey.size(); ++r) {
        rank[byKey[r]] = r;
    }
    std::string workspace;
    std::string project;
    for (std::size_t i = 0; i < projects.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p%06zu.dsp", rank[i]);
        project.clear();
        for (const std::string& source : projects[i].sources) {
            project.append("SOURCE=").append(source).push_back('\n');
        }
        if (!write(name, project)) {
            return failed;
        }
        workspace.append("Project: \"")
            .append(projects[i].name)
            .append("\"=")
            .append(name)
            .append(" - Package Owner=<4>\n");
    }
    if (!write("folder.dsw", workspace)) {
        return failed;
    }
    return (folder / "folder.dsw").string();
}

// The folder's project files, written on a thread of their own. The lists
// of sources (megabytes for a large tree) are freed on that thread after
// `written` is told, while the workspace opens.
struct FolderWorkspaceWrite {
    std::vector<AddInViewRequest::FolderProject> projects;
    std::filesystem::path folder;
    std::promise<StatusOr<std::string>> written;

    void Write() {
        written.set_value(WriteFolderWorkspace(projects, folder));
        projects = {};
    }
};

// The "Macro" pane as the View fills it, handed on without the add-in's
// banner: the View clears the pane and prints the banner first, so what
// comes before a clear and the first line after it are dropped.
class FindingsStream {
public:
    // `countLines`: Lines() counts what went on (one more pass over it).
    FindingsStream(std::function<bool(std::string_view)> print, bool countLines)
        : print_(std::move(print)), countLines_(countLines) {}

    bool Text(std::string_view text) {
        if (!cleared_) {
            return true;
        }
        if (inBanner_) {
            const std::size_t end = text.find('\n');
            if (end == std::string_view::npos) {
                return true;
            }
            inBanner_ = false;
            text.remove_prefix(end + 1);
        }
        if (countLines_) {
            lines_.fetch_add(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
                             std::memory_order_relaxed);
        }
        return text.empty() || !print_ || print_(text);
    }
    // The findings handed on so far; read from any thread.
    std::size_t Lines() const { return lines_.load(std::memory_order_relaxed); }
    void Cleared() {
        cleared_ = true;
        inBanner_ = true;
    }

private:
    std::function<bool(std::string_view)> print_;
    const bool countLines_;
    // The pane's order: called under its lock, on one printing thread at a time.
    bool cleared_ = false;
    bool inBanner_ = false;
    std::atomic<std::size_t> lines_{0};
};

}  // namespace

bool FitsAWorkspaceFile(const std::string& name, const std::vector<std::string>& sources) {
    if (name.find_first_of("\"\r\n") != std::string::npos) {
        return false;
    }
    return std::all_of(sources.begin(), sources.end(), [](const std::string& s) {
        return s.starts_with('/') && s.find_first_of("\\\"\r\n") == std::string::npos &&
               !platform::IsAsciiSpace(s.back());
    });
}

StatusOr<AddInViewResult> RunViewThroughAddIn(AddInViewRequest& request, bool keepLoaded) {
    using Outcome = AddInViewResult::Outcome;
    AddInViewResult result;
    auto run = std::make_shared<LoadedRun>();
    StatusOr<std::unique_ptr<RunRegistry>> registry = RunRegistry::Open(request.registry);
    if (!registry) {
        return registry.status();
    }
    run->registry = std::move(registry).value();
    // The run's settings, the module's registration and the add-in's own
    // start-up writes reach the run's copy as one rewrite, not one each:
    // nothing else reads that copy before the View.
    std::optional<platform::RegistryBatch> setup(std::in_place);
    PrepareRunSettings(request)
        .Ignore();  // the add-in runs on its defaults, as the direct path would
    std::string workspace = request.workspace;
    // A folder's project files (one a folder: hundreds for a large tree) are
    // written while the module loads, and waited for before the workspace
    // opens; the writer is joined when the run ends.
    auto folderWrite = std::make_shared<FolderWorkspaceWrite>();
    std::future<StatusOr<std::string>> folderFile;
    platform::Thread writer;
    if (!request.folderProjects.empty()) {
        folderWrite->projects = std::exchange(request.folderProjects, {});
        folderWrite->folder = run->registry->Folder() / "folder";
        folderFile = folderWrite->written.get_future();
        try {
            writer = platform::Thread([folderWrite](std::stop_token) {
                folderWrite->Write();
                return 0u;
            });
        } catch (const std::system_error&) {
            folderWrite->Write();  // no thread to be had: written here first
        }
    }
    run->ide = std::make_unique<HeadlessIde>();
    HeadlessIde& ide = *run->ide;
    // The add-in tells of its parse before it lists anything: the report
    // goes on ahead of the first findings.
    std::once_flag reported;
    auto handOnReport = [&] {
        std::call_once(reported, [&] {
            std::optional<host::standin::KeptParseReport> report = ide.LastParseReport();
            if (request.parseEnded && report && report->complete) {
                request.parseEnded(*report);
            }
        });
    };
    std::function<bool(std::string_view)> print;
    if (request.print) {
        print = [&](std::string_view text) {
            handOnReport();
            return request.print(text);
        };
    }
    // Shown as it fills, not kept: a listing may have hundreds of
    // thousands of lines.
    auto findings =
        std::make_shared<FindingsStream>(std::move(print), static_cast<bool>(request.progress));
    ide.StreamMacroPane({[findings](std::string_view text) { return findings->Text(text); },
                         [findings] { findings->Cleared(); }});
    if (Status loaded = ide.LoadAddIn(request.module); !loaded) {
        return loaded.Context("cannot load the add-in");
    }
    setup.reset();
    if (folderFile.valid()) {
        StatusOr<std::string> written = folderFile.get();
        if (!written) {
            return written.status();
        }
        workspace = std::move(written).value();
    }
    if (Status opened = ide.OpenWorkspace(workspace); !opened) {
        return Status::Error("cannot read workspace " + opened.Message());
    }
    if (request.active && !ide.SetActiveProject(*request.active)) {
        result.outcome = Outcome::NoSuchProject;
        return result;
    }
    const auto started = std::chrono::steady_clock::now();
    auto spent = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
    };
    std::function<void()> tick;
    if (request.progress) {
        tick = [&] { request.progress(spent(), findings->Lines()); };
    }
    std::optional<std::uint32_t> ended = ide.View(request.keyword.value_or(kShowAll), tick);
    result.spent = spent();
    if (!keepLoaded) {
        ide.Unload();  // every thread of the add-in has ended
    }
    ide.StreamMacroPane({});  // the caller's printer is not called again
    handOnReport();           // when nothing was printed
    result.outcome = ended && *ended == 0 ? Outcome::Listed : Outcome::TimeLimit;
    if (keepLoaded) {
        // The copy goes now: the process may end without its destructors,
        // and what a time limit left running (a parse or a print) reads no
        // settings.
        run->registry.reset();
        result.loaded = run;
    }
    return result;
}

}  // namespace qm::cli
