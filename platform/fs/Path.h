#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/Ascii.h"  // paths compare ignoring ASCII case

// Path handling for paths written on Windows (drive letters, backslashes) and
// on POSIX alike: backslash and slash are both separators.
namespace qm::platform {

inline bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

// True for "/x", "\\x" and "c:\\x" alike.
bool IsAbsolutePath(std::string_view path);

// The four parts of a path: "c:" or empty; the directory with its trailing
// separator; the name without extension; the extension with its dot.
struct PathParts {
    std::string drive;
    std::string dir;
    std::string name;
    std::string ext;
};

PathParts SplitPath(std::string_view path);

// The extension of the last component, from its last '.', or empty.
std::string_view PathExtension(std::string_view path);

// Drive and directory of `path`, ending with a separator (empty when the path
// has no directory part).
std::string DirectoryOf(std::string_view path);

// Removes one pair of double quotes enclosing the whole text.
std::string_view Unquote(std::string_view text);

// `path` made absolute against `baseDir` (itself absolute), with "." and ".."
// resolved. The result uses the separator style of the base: backslashes for
// a base with a drive letter, slashes otherwise. Empty or overlong results
// (8192 characters or more) cannot be formed.
std::optional<std::string> FullPath(std::string_view path, std::string_view baseDir);

// The process's current directory with a trailing '/', or empty.
std::string CurrentDirectory();

}  // namespace qm::platform
