#include "options/log/LogLocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "options/log/FileLogWriter.h"
#include "platform/fs/UserDirectories.h"

namespace qm::options {

std::string DefaultLogPath() {
    if (const char* path = std::getenv("QUILLMARK_LOG"); path && *path) {
        return path;
    }
    return platform::UserDirectory("XDG_STATE_HOME", ".local/state") + "/quillmark/quillmark.log";
}

void MakeLogFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);  // existing folders just fail
    }
}

std::unique_ptr<Logger> CreateDefaultLogger() {
    std::string path = DefaultLogPath();
    MakeLogFolders(path);
    try {
        return std::make_unique<Logger>(
            std::make_unique<FileLogWriter>(path, kDefaultLogBufferSize));
    } catch (const LogFileError&) {
        return nullptr;
    }
}

}  // namespace qm::options
