#include "platform/fs/UserDirectories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace qm::platform {

// Picks a base directory from the environment. An XDG value that is relative or empty is ignored.
std::string UserDirectory(const char* xdgVariable, std::string_view homeRelative) {
    if (const char* xdg = std::getenv(xdgVariable); xdg != nullptr && *xdg == '/') {
        return xdg;
    }
    std::string home = "/tmp";
    if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
        home = env;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        // Copied at once, as getpwuid may reuse its storage on a later call.
        home = pw->pw_dir;
    }
    return home + "/" + std::string(homeRelative);
}

}  // namespace qm::platform
