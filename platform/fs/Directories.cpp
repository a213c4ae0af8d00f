/*
 * Creates a folder and its missing parents by cutting one path buffer short at each slash in turn;
 * an empty path succeeds without doing anything.
 */
#include "platform/fs/Directories.h"

#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace qm::platform {

int MakeDirectories(std::string_view dir) {
    char path[PATH_MAX];
    if (dir.size() >= sizeof path) {
        return ENAMETOOLONG;
    }
    std::memcpy(path, dir.data(), dir.size());
    path[dir.size()] = '\0';
    // Each folder from the top: "/a", "/a/b", ... and the whole.
    for (std::size_t end = 1; end <= dir.size(); ++end) {
        if (end < dir.size() && path[end] != '/') {
            continue;
        }
        const char kept = path[end];
        path[end] = '\0';
        struct stat info {};
        // EEXIST is accepted because another process may create the folder between the two calls.
        if (::stat(path, &info) != 0 && ::mkdir(path, 0700) != 0 && errno != EEXIST) {
            return errno;
        }
        path[end] = kept;
    }
    return 0;
}

}  // namespace qm::platform
