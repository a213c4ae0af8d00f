#pragma once

#include <git2.h>
#include <git2/sys/repository.h>

#include "platform/status/Status.h"

namespace qm::host::standin {

// The libgit2 functions the ignore rules call, from the library loaded when
// a folder scan first needs it (a git work tree, or an .ignore file with a
// rule): a scan of any other folder never maps libgit2, nor the TLS, SSH
// and Kerberos libraries it brings.
struct GitApi {
    decltype(&::git_error_last) errorLast = nullptr;
    decltype(&::git_repository_open_ext) repositoryOpenExt = nullptr;
    decltype(&::git_repository_new) repositoryNew = nullptr;
    decltype(&::git_repository_free) repositoryFree = nullptr;
    decltype(&::git_repository_workdir) repositoryWorkdir = nullptr;
    decltype(&::git_repository_is_bare) repositoryIsBare = nullptr;
    decltype(&::git_repository_item_path) repositoryItemPath = nullptr;
    decltype(&::git_repository_config_snapshot) repositoryConfigSnapshot = nullptr;
    decltype(&::git_config_get_path) configGetPath = nullptr;
    decltype(&::git_config_free) configFree = nullptr;
    decltype(&::git_buf_dispose) bufDispose = nullptr;
    decltype(&::git_ignore_add_rule) ignoreAddRule = nullptr;
    decltype(&::git_ignore_path_is_ignored) ignorePathIsIgnored = nullptr;
};

// libgit2, loaded and initialised once for the process (and shut down at
// its exit); the failure names the missing library or function. Safe to
// call from several threads.
StatusOr<const GitApi*> Git();

}  // namespace qm::host::standin
