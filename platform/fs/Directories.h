#pragma once

#include <string_view>

namespace qm::platform {

// Creates `dir` and the folders above it that are missing, with mode 0700.
// 0 when the folder exists afterwards, else the errno value: neither
// allocates nor locks (so no Status), so a crash report can make the log's
// folder from its signal handler.
[[nodiscard]] int MakeDirectories(std::string_view dir);

// The folder of `path`: the text before its last slash ("/" for a file at
// the root), or empty when it has none.
[[nodiscard]] constexpr std::string_view ParentFolder(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace qm::platform
