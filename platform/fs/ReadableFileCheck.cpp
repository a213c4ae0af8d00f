#include "platform/fs/ReadableFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::platform {

Status ReadableFileCheck::Check(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    int folder = AT_FDCWD;
    const char* name = path.c_str();
    if (slash != std::string::npos) {
        if (folder_.size() != slash + 1 || path.compare(0, slash + 1, folder_) != 0) {
            folder_.assign(path, 0, slash + 1);
            folderFd_.Reset(::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        }
        folder = folderFd_ ? folderFd_.Get() : -1;
        name = path.c_str() + slash + 1;
    }
    // Access is asked with the effective ids, as open(2) checks them.
    struct stat info {};
    if (folder != -1 && *name != '\0' && ::fstatat(folder, name, &info, 0) == 0 &&
        S_ISREG(info.st_mode) && ::faccessat(folder, name, R_OK, AT_EACCESS) == 0) {
        return {};
    }
    return OpenRegularFile(path).status();  // closed again at once
}

}  // namespace qm::platform
