#include "options/log/LogLocation.h"

#include <cstdlib>

#include "options/log/FileLogWriter.h"
#include "platform/fs/Directories.h"
#include "platform/fs/UserDirectories.h"

namespace qm::options {

std::string DefaultLogPath() {
    if (const char* path = std::getenv("QUILLMARK_LOG"); path && *path) {
        return path;
    }
    return platform::UserDirectory("XDG_STATE_HOME", ".local/state") + "/quillmark/quillmark.log";
}

std::unique_ptr<Logger> CreateDefaultLogger() {
    std::string path = DefaultLogPath();
    // A folder that cannot be made shows as the file that cannot be opened.
    static_cast<void>(platform::MakeDirectories(platform::ParentFolder(path)));
    try {
        return std::make_unique<Logger>(
            std::make_unique<FileLogWriter>(path, kDefaultLogBufferSize));
    } catch (const LogFileError&) {
        return nullptr;
    }
}

}  // namespace qm::options
