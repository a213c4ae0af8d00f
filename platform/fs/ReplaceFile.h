#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/status/Status.h"

namespace qm::platform {

struct ReplaceOptions {
    mode_t newFileMode = 0600;     // for a file that does not exist yet
    bool refuseHardLinks = false;  // leave a file with other names alone
};

// Gives the file at `path` new contents without ever writing through
// anything that was there before: `write` fills a file made for it alone
// in the same folder (unnamed, or created exclusively under a fresh name),
// which is synced and renamed over the old one, so a reader sees the old
// or the new file, never a torn one, and a file or link planted at a
// temporary name is never opened.
// - A symbolic link is followed (also a dangling one): its target gets the
//   new contents and the link stays.
// - The old file's mode, owner and group are kept; when they cannot be
//   (another user's file, for someone who is not root) nothing is written.
// - Anything but a regular file is refused, and with `refuseHardLinks` so
//   is a file with more than one name, which a rename would split.
// The failure names the file and says why.
Status ReplaceFile(const std::string& path, const std::function<Status(int fd)>& write,
                   const ReplaceOptions& options = {});

// The file a link at `path` leads to, following links however deep (up to
// the system's limit), also when the last one leads nowhere yet; `path`
// itself when it is no link.
StatusOr<std::string> FollowLinks(const std::string& path);

}  // namespace qm::platform
