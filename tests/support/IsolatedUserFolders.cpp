/*
 * Keeps a test program away from the user's own files and tells whether it stayed away.
 * Construction works in a fixed order: the real paths are worked out from the environment and
 * their content is read, and then the variables are pointed into a new temporary folder. Reversed,
 * the paths would lead into that new folder and no change to the real files would show. The later
 * comparison reads the same stored paths again, so the redirected variables do not affect it.
 */
#include "support/IsolatedUserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "support/FileBytes.h"

namespace qm::test {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

fs::path RealHome() {
    if (std::string home = Env("HOME"); !home.empty()) {
        return home;
    }
    const passwd* pw = ::getpwuid(::getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? fs::path(pw->pw_dir) : fs::path("/tmp");
}

// The user's folder of one XDG kind, as the program finds it.
fs::path RealXdg(const char* variable, const char* homeRelative) {
    std::string xdg = Env(variable);
    // A relative value counts as unset: "conf" in XDG_CONFIG_HOME gives the home folder's
    // ".config".
    return !xdg.empty() && xdg.front() == '/' ? fs::path(xdg) : RealHome() / homeRelative;
}

}  // namespace

IsolatedUserFolders::IsolatedUserFolders() {
    watched_ = {RealXdg("XDG_CONFIG_HOME", ".config") / "quillmark",
                RealXdg("XDG_STATE_HOME", ".local/state") / "quillmark",
                RealXdg("XDG_CACHE_HOME", ".cache") / "quillmark"};
    for (const char* variable : {"QUILLMARK_REGISTRY", "QUILLMARK_LOG"}) {
        if (std::string file = Env(variable); !file.empty()) {
            watched_.push_back(file);
            watched_.push_back(file + ".lock");
        }
    }
    before_ = Read();

    // mkdtemp overwrites the six X's in place, so the text must be writable and holds the real
    // folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "qm-test-home-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    root_ = pattern;
    const struct {
        const char* variable;
        const char* folder;
    } kFolders[] = {{"HOME", "home"},
                    {"XDG_CONFIG_HOME", "home/.config"},
                    {"XDG_STATE_HOME", "home/.local/state"},
                    {"XDG_CACHE_HOME", "home/.cache"},
                    {"XDG_DATA_HOME", "home/.local/share"}};
    // The variables are set in this process, so child processes started later inherit them.
    for (const auto& [variable, folder] : kFolders) {
        fs::create_directories(root_ / folder);
        ::setenv(variable, (root_ / folder).c_str(), 1);
    }
    ::setenv("QUILLMARK_REGISTRY", (root_ / "home/.config/quillmark/registry.reg").c_str(), 1);
    ::setenv("QUILLMARK_LOG", (root_ / "home/.local/state/quillmark/quillmark.log").c_str(), 1);
}

IsolatedUserFolders::~IsolatedUserFolders() {
    std::error_code ignored;
    // A folder gets its owner rights back before the increment tries to enter it, so the walk
    // reaches what lies inside and the removal below can empty it.
    for (auto it = fs::recursive_directory_iterator(
             root_, fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Changing permissions follows a link, which could alter a file outside the temporary
        // folder.
        if (!it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(root_, ignored);
}

// A watched path that does not exist adds no entry, so a file created there later is reported as
// new.
IsolatedUserFolders::Snapshot IsolatedUserFolders::Read() const {
    Snapshot files;
    std::error_code error;
    for (const fs::path& path : watched_) {
        if (fs::is_regular_file(path, error)) {
            files[path.string()] = ReadBytes(path);
        } else if (fs::is_directory(path, error)) {
            for (auto it = fs::recursive_directory_iterator(
                     path, fs::directory_options::skip_permission_denied, error);
                 it != fs::recursive_directory_iterator(); it.increment(error)) {
                // Whatever is not a regular file gets a fixed marker, so its presence is compared
                // but not its content.
                files[it->path().string()] =
                    it->is_regular_file(error) ? ReadBytes(it->path()) : std::string("(folder)");
            }
        }
    }
    return files;
}

// The first pass finds new and differing entries, the second those that are missing. With a=1, b=2
// before and a=3, c=4 after, the result is "a changed", "c appeared", "b went".
std::vector<std::string> IsolatedUserFolders::Changes() const {
    const Snapshot after = Read();
    std::vector<std::string> changes;
    for (const auto& [path, content] : after) {
        auto it = before_.find(path);
        if (it == before_.end()) {
            changes.push_back(path + " appeared");
        } else if (it->second != content) {
            changes.push_back(path + " changed");
        }
    }
    for (const auto& [path, content] : before_) {
        if (after.count(path) == 0) {
            changes.push_back(path + " went");
        }
    }
    return changes;
}

}  // namespace qm::test
