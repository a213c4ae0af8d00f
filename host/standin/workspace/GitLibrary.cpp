/*
 * Loads libgit2 at run time, fills a table of its functions and hands out a pointer to that table.
 * The first call to Git does the work; later calls get the same table or the same failure.
 */
#include "host/standin/workspace/GitLibrary.h"

#include <optional>

#include "platform/dynlib/SystemLibrary.h"

namespace qm::host::standin {

namespace {

// libgit2 keeps global state: initialised once, for the process.
struct LoadedGit {
    LoadedGit() {
        StatusOr<platform::SystemLibrary> opened = platform::SystemLibrary::Open(QM_GIT_SONAME);
        if (!opened) {
            status = opened.status();
            return;
        }
        library = std::move(*opened);
        library->Bind(init, "git_libgit2_init");
        library->Bind(shutdown, "git_libgit2_shutdown");
        library->Bind(api.errorLast, "git_error_last");
        library->Bind(api.repositoryOpenExt, "git_repository_open_ext");
        library->Bind(api.repositoryNew, "git_repository_new");
        library->Bind(api.repositoryFree, "git_repository_free");
        library->Bind(api.repositoryWorkdir, "git_repository_workdir");
        library->Bind(api.repositoryIsBare, "git_repository_is_bare");
        library->Bind(api.repositoryItemPath, "git_repository_item_path");
        library->Bind(api.repositoryConfigSnapshot, "git_repository_config_snapshot");
        library->Bind(api.configGetPath, "git_config_get_path");
        library->Bind(api.configFree, "git_config_free");
        library->Bind(api.bufDispose, "git_buf_dispose");
        library->Bind(api.ignoreAddRule, "git_ignore_add_rule");
        library->Bind(api.ignorePathIsIgnored, "git_ignore_path_is_ignored");
        // The Bind calls are not checked one by one: this status decides for the whole table,
        // before anything is called through it.
        status = library->status();
        if (status.ok()) {
            init();
        }
    }
    // Balances init, which ran only if the status was ok. The body runs before the members are
    // destroyed, so `library` still exists during the call.
    ~LoadedGit() {
        if (status.ok()) {
            shutdown();
        }
    }
    // A copy would call shutdown a second time for a single init.
    LoadedGit(const LoadedGit&) = delete;
    LoadedGit& operator=(const LoadedGit&) = delete;

    std::optional<platform::SystemLibrary> library;
    decltype(&::git_libgit2_init) init = nullptr;
    decltype(&::git_libgit2_shutdown) shutdown = nullptr;
    GitApi api;
    Status status;
};

}  // namespace

StatusOr<const GitApi*> Git() {
    // C++ initialises a local static once, and other threads arriving meanwhile wait for it. A
    // failed load is kept too, so it is not tried again in this process.
    static const LoadedGit git;
    if (!git.status.ok()) {
        return git.status;
    }
    return &git.api;
}

}  // namespace qm::host::standin
