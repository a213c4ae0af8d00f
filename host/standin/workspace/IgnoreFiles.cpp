#include "host/standin/workspace/IgnoreFiles.h"

#include <git2.h>
#include <git2/sys/repository.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace qm::host::standin {

namespace {

// libgit2 keeps global state: initialised once, for the process, and only
// when a rule is to be matched (its start reads the system's certificates).
struct Library {
    Library() { git_libgit2_init(); }
    ~Library() { git_libgit2_shutdown(); }
};

void UseLibrary() {
    static Library library;
}

// Whether `folder` or a folder above it holds a ".git": without one it lies
// in no work tree, and libgit2 need not look.
bool MayBeInAWorkTree(const std::filesystem::path& folder) {
    for (std::filesystem::path at = folder;; at = at.parent_path()) {
        struct stat status;
        if (::lstat((at / ".git").c_str(), &status) == 0) {
            return true;
        }
        if (at == at.parent_path()) {
            return false;
        }
    }
}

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

std::string LastError(std::string_view what) {
    const git_error* error = git_error_last();
    return std::string(what) + ": " + (error != nullptr ? error->message : "libgit2 failed");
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
    git_repository_free(repository);
}

IgnoreFiles::IgnoreFiles(std::unique_ptr<git_repository, RepositoryFree> repository,
                         std::string root, std::string below, bool inGit)
    : repository_(std::move(repository)),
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
    git_repository* opened = nullptr;
    if (MayBeInAWorkTree(real)) {
        UseLibrary();
        if (git_repository_open_ext(&opened, real.c_str(), 0, nullptr) == 0) {
            std::unique_ptr<git_repository, RepositoryFree> repository(opened);
            const char* workdir = git_repository_workdir(opened);
            const std::string top = workdir != nullptr ? workdir : "";
            const std::string below = real.string() + "/";
            if (!top.empty() && !git_repository_is_bare(opened) && below.starts_with(top)) {
                rules.reset(
                    new IgnoreFiles(std::move(repository), root, below.substr(top.size()), true));
            }
        }
    }
    if (!rules) {
        // Not in a work tree: the .ignore rules alone, in a repository of no
        // files made when the first of them is read.
        rules.reset(new IgnoreFiles(nullptr, root, "", false));
        return rules;
    }
    if (Status first = rules->AddFirstRule(); !first) {
        return first;
    }
    rules->AddGitsOwnFiles();
    return rules;
}

Status IgnoreFiles::AddFirstRule() {
    // Every rule is the repository's own, lowest first, so that a later
    // one wins: libgit2 reads a .gitignore's negation of a rule of another
    // file as nothing, where git lets it win. The first rule keeps what no
    // other names, so nothing but this list decides.
    if (git_ignore_add_rule(repository_.get(), "!*\n") != 0) {
        return Status::Error(LastError("cannot read ignore files"));
    }
    return Status();
}

void IgnoreFiles::AddFile(const std::filesystem::path& file, const std::string& base) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return;
    }
    std::string rules;
    for (std::string line; std::getline(in, line);) {
        std::string rule = RuleBelow(line, base);
        if (!rule.empty()) {
            rules += rule + "\n";
        }
    }
    if (rules.empty()) {
        return;
    }
    if (!repository_) {
        UseLibrary();
        git_repository* empty = nullptr;
        if (git_repository_new(&empty) != 0) {
            return;  // no rules can be kept: none is matched
        }
        repository_.reset(empty);
        if (!AddFirstRule()) {
            repository_.reset();
            return;
        }
    }
    git_ignore_add_rule(repository_.get(), rules.c_str());  // a bad line matches nothing
}

void IgnoreFiles::AddGitsOwnFiles() {
    git_repository* repository = repository_.get();
    // The global excludes file: core.excludesFile, else git's own default.
    git_config* config = nullptr;
    git_buf path = GIT_BUF_INIT;
    std::filesystem::path global;
    if (git_repository_config_snapshot(&config, repository) == 0) {
        if (git_config_get_path(&path, config, "core.excludesfile") == 0) {
            global = path.ptr;
        }
        git_buf_dispose(&path);
        git_config_free(config);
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
        AddFile(global, "");
    }
    if (git_repository_item_path(&path, repository, GIT_REPOSITORY_ITEM_INFO) == 0) {
        AddFile(std::filesystem::path(path.ptr) / "exclude", "");
    }
    git_buf_dispose(&path);
    // The .gitignore files from the work tree's top down to the folder,
    // which Enter reads itself.
    std::filesystem::path folder(git_repository_workdir(repository));
    std::string base;
    std::string rest = below_;
    while (!rest.empty()) {
        AddFile(folder / ".gitignore", EscapeGlob(base));
        const std::size_t slash = rest.find('/');
        folder /= rest.substr(0, slash);
        base += rest.substr(0, slash + 1);
        rest.erase(0, slash + 1);
    }
}

bool IgnoreFiles::Reads(std::string_view name) const {
    return name == ".ignore" || (inGit_ && name == ".gitignore");
}

void IgnoreFiles::Enter(const std::string& folder, bool reads) {
    if (!reads) {
        return;  // neither file is there
    }
    const std::filesystem::path dir =
        folder.empty() ? std::filesystem::path(root_) : std::filesystem::path(root_) / folder;
    const std::string base = folder.empty() ? prefix_ : prefix_ + EscapeGlob(folder) + "/";
    // In a folder, .ignore wins over .gitignore; a deeper folder's rules
    // over those above it.
    if (inGit_) {
        AddFile(dir / ".gitignore", base);
    }
    AddFile(dir / ".ignore", base);
}

bool IgnoreFiles::Skips(const std::string& path, bool folder) {
    if (!repository_) {
        return false;  // no rule was read
    }
    // Asked by name; a folder with a slash at its end, so that "build/"
    // patterns match it whether or not a file of that name exists.
    std::string name = below_ + path;
    if (folder) {
        name += '/';
    }
    int ignored = 0;
    if (git_ignore_path_is_ignored(&ignored, repository_.get(), name.c_str()) != 0) {
        return false;  // a rule that cannot be read ignores nothing
    }
    return ignored == 1;
}

}  // namespace qm::host::standin
