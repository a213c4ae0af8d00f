#pragma once

#include <string>

#include "platform/fs/File.h"

namespace qm::platform {

// Whether files would open as OpenRegularFile opens them, asked of many
// files without opening them: each is looked up from its folder, kept open
// for the next file of the same folder, with one stat and one access check.
// A file those do not pass is opened after all, for the error (and the
// case-blind fallback) of OpenRegularFile itself. Files in sorted order
// share their folders best.
class ReadableFileCheck {
public:
    // 0 when `path` would open; otherwise the errno value OpenRegularFile
    // gives for it.
    int ErrorOf(const std::string& path);

private:
    std::string folder_;  // the folder `folderFd_` is, as spelled, with its '/'
    UniqueFd folderFd_;
};

}  // namespace qm::platform
