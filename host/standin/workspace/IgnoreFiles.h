#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/standin/workspace/Workspace.h"
#include "platform/status/Status.h"

struct git_repository;

namespace qm::host::standin {

struct GitApi;

// The ignore files of a folder scanned as a workspace, as ripgrep reads
// them, with libgit2's matcher:
// - in a git work tree, what git ignores: the .gitignore files (also those
//   above the folder), .git/info/exclude and the global excludes file
//   (core.excludesFile, else $XDG_CONFIG_HOME/git/ignore);
// - everywhere, the .ignore files of the folder and below it: gitignore's
//   patterns, relative to the .ignore file's folder.
// A later rule wins: a deeper folder's over those above it, in a folder
// .ignore's over .gitignore's, and those over .git/info/exclude's and the
// global file's.
// Outside a git work tree nothing but the .ignore files counts. libgit2 is
// loaded only for a git work tree or the first .ignore file with a rule.
class IgnoreFiles : public ScanFilter {
public:
    // For the folder `root` (absolute).
    static StatusOr<std::unique_ptr<IgnoreFiles>> For(const std::string& root);
    IgnoreFiles(const IgnoreFiles&) = delete;
    IgnoreFiles& operator=(const IgnoreFiles&) = delete;

    bool InGitWorkTree() const { return inGit_; }

    bool Reads(std::string_view name) const override;
    Status Enter(const std::string& folder, bool reads) override;
    bool Skips(const std::string& path, bool folder) override;

private:
    struct RepositoryFree {
        const GitApi* git;
        void operator()(git_repository* repository) const;
    };
    using Repository = std::unique_ptr<git_repository, RepositoryFree>;
    IgnoreFiles(const GitApi* git, Repository repository, std::string root, std::string below,
                bool inGit);
    // Adds `rules` (lines of patterns) after every rule so far; outside a
    // work tree the first makes the repository that holds them.
    Status AddRules(const std::string& rules);
    // The rules of an ignore file read in the folder of pattern prefix `base`.
    Status AddFile(const std::filesystem::path& file, const std::string& base);
    // The global excludes file, .git/info/exclude and the .gitignore files
    // above the folder.
    Status AddGitsOwnFiles();

    const GitApi* git_;      // null until a rule needs libgit2
    Repository repository_;  // null while there is no rule
    std::string root_;
    std::string below_;   // the root below the work tree's top, "" or ending in '/'
    std::string prefix_;  // the same as a part of a pattern
    bool inGit_;
};

// One line of the .ignore file of `folder` (a pattern prefix: "" for the
// work tree's top, else the folder below it with its glob characters
// escaped, ending in '/') as a rule of the top: unanchored patterns match
// at any depth below the folder. Empty for a blank line or a comment.
std::string RuleBelow(std::string line, const std::string& folder);

}  // namespace qm::host::standin
