#include "host/standin/workspace/IgnoreFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/standin/workspace/GitLibrary.h"

namespace qm::host::standin {

namespace {

// A folder's name as a literal part of a pattern.
std::string EscapeGlob(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '*' || c == '?' || c == '[' || c == ']' || c == '!' || c == '#') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

constexpr std::string_view kCannotRead = "cannot read ignore files";

Status LastError(const GitApi& git) {
    const git_error* error = git.errorLast();
    return Status::Error(std::string(kCannotRead) + ": " +
                         (error != nullptr ? error->message : "libgit2 failed"));
}

StatusOr<const GitApi*> LoadGit() {
    StatusOr<const GitApi*> git = Git();
    if (!git) {
        return git.status().Context(std::string(kCannotRead));
    }
    return git;
}

// Whether `folder` or one above it holds a .git entry (a folder, or the
// file of a linked work tree): only then can git's own search from there
// find a work tree.
bool MayBeInGitWorkTree(std::filesystem::path folder) {
    for (;;) {
        std::error_code error;
        if (std::filesystem::symlink_status(folder / ".git", error).type() !=
            std::filesystem::file_type::not_found) {
            return true;
        }
        if (!folder.has_relative_path()) {
            return false;
        }
        folder = folder.parent_path();
    }
}

}  // namespace

std::string RuleBelow(std::string line, const std::string& folder) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
    if (line.empty() || line.front() == '#') {
        return {};
    }
    std::string negate;
    if (line.front() == '!') {
        negate = "!";
        line.erase(0, 1);
    }
    if (folder.empty()) {
        return negate + line;
    }
    std::string body = line;
    if (body.size() > 1 && body.back() == '/') {
        body.pop_back();
    }
    // As git reads a pattern: a slash at its start or in its middle ties
    // it to the folder it is read in; otherwise it matches at any depth.
    if (body.find('/') != std::string::npos) {
        return negate + folder + (line.front() == '/' ? line.substr(1) : line);
    }
    return negate + folder + "**/" + line;
}

void IgnoreFiles::RepositoryFree::operator()(git_repository* repository) const {
    git->repositoryFree(repository);
}

IgnoreFiles::IgnoreFiles(const GitApi* git, Repository repository, std::string root,
                         std::string below, bool inGit)
    : git_(git),
      repository_(std::move(repository)),
      root_(std::move(root)),
      below_(std::move(below)),
      prefix_(EscapeGlob(below_)),
      inGit_(inGit) {}

StatusOr<std::unique_ptr<IgnoreFiles>> IgnoreFiles::For(const std::string& root) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(root, error);
    if (error) {
        return Status::Error(root + ": " + error.message());
    }
    std::unique_ptr<IgnoreFiles> rules;
    if (MayBeInGitWorkTree(real)) {
        StatusOr<const GitApi*> loaded = LoadGit();
        if (!loaded) {
            return loaded.status();
        }
        const GitApi* git = *loaded;
        git_repository* opened = nullptr;
        if (git->repositoryOpenExt(&opened, real.c_str(), 0, nullptr) == 0) {
            Repository repository(opened, RepositoryFree{git});
            const char* workdir = git->repositoryWorkdir(opened);
            const std::string top = workdir != nullptr ? workdir : "";
            const std::string below = real.string() + "/";
            if (!top.empty() && !git->repositoryIsBare(opened) && below.starts_with(top)) {
                rules.reset(new IgnoreFiles(git, std::move(repository), root,
                                            below.substr(top.size()), true));
            }
        }
    }
    if (!rules) {
        // Not in a work tree: the .ignore files' rules alone, in a
        // repository of no files made for the first of them.
        rules.reset(new IgnoreFiles(nullptr, Repository(nullptr, RepositoryFree{nullptr}), root, "",
                                    false));
        return rules;
    }
    // Every rule is the repository's own, lowest first, so that a later
    // one wins: libgit2 reads a .gitignore's negation of a rule of another
    // file as nothing, where git lets it win. The first rule keeps what no
    // other names, so nothing but this list decides.
    if (rules->git_->ignoreAddRule(rules->repository_.get(), "!*\n") != 0) {
        return LastError(*rules->git_);
    }
    QM_RETURN_IF_ERROR(rules->AddGitsOwnFiles());
    return rules;
}

Status IgnoreFiles::AddRules(const std::string& rules) {
    if (!repository_) {
        StatusOr<const GitApi*> loaded = LoadGit();
        if (!loaded) {
            return loaded.status();
        }
        git_ = *loaded;
        git_repository* empty = nullptr;
        if (git_->repositoryNew(&empty) != 0) {
            return LastError(*git_);
        }
        repository_ = Repository(empty, RepositoryFree{git_});
        // As in a work tree (For): what no rule names is kept.
        if (git_->ignoreAddRule(empty, "!*\n") != 0) {
            return LastError(*git_);
        }
    }
    git_->ignoreAddRule(repository_.get(), rules.c_str());  // a bad line matches nothing
    return {};
}

Status IgnoreFiles::AddFile(const std::filesystem::path& file, const std::string& base) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {};
    }
    std::string rules;
    for (std::string line; std::getline(in, line);) {
        std::string rule = RuleBelow(line, base);
        if (!rule.empty()) {
            rules += rule + "\n";
        }
    }
    return rules.empty() ? Status() : AddRules(rules);
}

Status IgnoreFiles::AddGitsOwnFiles() {
    git_repository* repository = repository_.get();
    // The global excludes file: core.excludesFile, else git's own default.
    git_config* config = nullptr;
    git_buf path = GIT_BUF_INIT;
    std::filesystem::path global;
    if (git_->repositoryConfigSnapshot(&config, repository) == 0) {
        if (git_->configGetPath(&path, config, "core.excludesfile") == 0) {
            global = path.ptr;
        }
        git_->bufDispose(&path);
        git_->configFree(config);
    }
    if (global.empty()) {
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        if (xdg != nullptr && *xdg != '\0') {
            global = std::filesystem::path(xdg) / "git/ignore";
        } else if (home != nullptr && *home != '\0') {
            global = std::filesystem::path(home) / ".config/git/ignore";
        }
    }
    if (!global.empty()) {
        QM_RETURN_IF_ERROR(AddFile(global, ""));
    }
    if (git_->repositoryItemPath(&path, repository, GIT_REPOSITORY_ITEM_INFO) == 0) {
        const std::filesystem::path info(path.ptr);
        git_->bufDispose(&path);
        QM_RETURN_IF_ERROR(AddFile(info / "exclude", ""));
    } else {
        git_->bufDispose(&path);
    }
    // The .gitignore files from the work tree's top down to the folder,
    // which Enter reads itself.
    std::filesystem::path folder(git_->repositoryWorkdir(repository));
    std::string base;
    std::string rest = below_;
    while (!rest.empty()) {
        QM_RETURN_IF_ERROR(AddFile(folder / ".gitignore", EscapeGlob(base)));
        const std::size_t slash = rest.find('/');
        folder /= rest.substr(0, slash);
        base += rest.substr(0, slash + 1);
        rest.erase(0, slash + 1);
    }
    return {};
}

bool IgnoreFiles::Reads(std::string_view name) const {
    return name == ".ignore" || (inGit_ && name == ".gitignore");
}

Status IgnoreFiles::Enter(const std::string& folder, bool reads) {
    if (!reads) {
        return {};  // neither file is there
    }
    const std::filesystem::path dir =
        folder.empty() ? std::filesystem::path(root_) : std::filesystem::path(root_) / folder;
    const std::string base = folder.empty() ? prefix_ : prefix_ + EscapeGlob(folder) + "/";
    // In a folder, .ignore wins over .gitignore; a deeper folder's rules
    // over those above it.
    if (inGit_) {
        QM_RETURN_IF_ERROR(AddFile(dir / ".gitignore", base));
    }
    return AddFile(dir / ".ignore", base);
}

bool IgnoreFiles::Skips(const std::string& path, bool folder) {
    if (!repository_) {
        return false;  // no rule yet
    }
    // Asked by name; a folder with a slash at its end, so that "build/"
    // patterns match it whether or not a file of that name exists.
    std::string name = below_ + path;
    if (folder) {
        name += '/';
    }
    int ignored = 0;
    if (git_->ignorePathIsIgnored(&ignored, repository_.get(), name.c_str()) != 0) {
        return false;  // a rule that cannot be read ignores nothing
    }
    return ignored == 1;
}

}  // namespace qm::host::standin
