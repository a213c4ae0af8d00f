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
    StatusOr<std::unique_ptr<FileLogWriter>> writer =
        FileLogWriter::Create(path, kDefaultLogBufferSize);
    if (!writer.ok()) {
        return nullptr;  // no log: the add-in starts without one
    }
    return std::make_unique<Logger>(std::move(writer).value());
}

}  // namespace qm::options
