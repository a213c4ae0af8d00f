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
    // Ok when `path` would open; otherwise the failure OpenRegularFile
    // gives for it.
    Status Check(const std::string& path);

private:
    std::string folder_;  // the folder `folderFd_` is, as spelled, with its '/'
    UniqueFd folderFd_;
};

}  // namespace qm::platform
