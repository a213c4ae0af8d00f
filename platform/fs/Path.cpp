/*
 * Splits, joins and normalizes paths as plain text, accepting both separators and an optional
 * drive letter. SplitPath, PathExtension and FullPath take a drive off first or step over it, then
 * work on the components. Only CurrentDirectory asks the system; nothing here checks that a path
 * exists. Functions that return a string_view point into their argument, which must outlive the
 * result.
 */
#include "platform/fs/Path.h"

#include <unistd.h>

#include <vector>

namespace qm::platform {

namespace {

constexpr std::size_t kMaxFullPath = 8192;

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

std::size_t LastSeparator(std::string_view path) {
    // `i` is one past the tested character, so the unsigned count can stop at 0 without wrapping.
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1])) {
            return i - 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

// "c:file" and a bare "c:" are not absolute: they depend on the current directory of the drive.
bool IsAbsolutePath(std::string_view path) {
    if (HasDrive(path)) {
        return path.size() > 2 && IsPathSeparator(path[2]);
    }
    return !path.empty() && IsPathSeparator(path.front());
}

// "c:\src\a.tar.gz" gives "c:", "\src\", "a.tar" and ".gz". Joined in order the parts give the
// path back. A name such as ".profile" is all extension with an empty name.
PathParts SplitPath(std::string_view path) {
    PathParts parts;
    if (HasDrive(path)) {
        parts.drive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    std::size_t sep = LastSeparator(path);
    std::string_view file = path;
    if (sep != std::string_view::npos) {
        parts.dir = path.substr(0, sep + 1);
        file = path.substr(sep + 1);
    }
    std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) {
        parts.name = file;
    } else {
        parts.name = file.substr(0, dot);
        parts.ext = file.substr(dot);
    }
    return parts;
}

std::string_view PathExtension(std::string_view path) {
    std::size_t sep = LastSeparator(path);
    std::string_view file = sep == std::string_view::npos ? path : path.substr(sep + 1);
    if (sep == std::string_view::npos && HasDrive(file)) {
        file.remove_prefix(2);
    }
    std::size_t dot = file.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : file.substr(dot);
}

std::string DirectoryOf(std::string_view path) {
    PathParts parts = SplitPath(path);
    return parts.drive + parts.dir;
}

std::string_view Unquote(std::string_view text) {
    // The size check keeps a single quote character from counting as both ends; a pair with
    // nothing between gives an empty text.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

// Joins path and base into one text, then rebuilds it from its components. "..\inc\a.h" against
// "c:\proj\src" joins to "c:\proj\src/..\inc\a.h"; ".." removes "src", and the result is
// "c:\proj\inc\a.h".
std::optional<std::string> FullPath(std::string_view path, std::string_view baseDir) {
    if (path.empty()) {
        return std::nullopt;
    }
    std::string joined;
    if (HasDrive(path)) {
        if (path.size() > 2 && IsPathSeparator(path[2])) {
            joined = path;
        } else if (AsciiEqualsIgnoreCase(baseDir.substr(0, 2), path.substr(0, 2))) {
            // "c:file" is relative to the current directory of drive c:,
            // which only the base can tell.
            joined = std::string(baseDir) + '/' + std::string(path.substr(2));
        } else {
            // A path relative to another drive has no known directory to start from.
            return std::nullopt;
        }
    } else if (IsPathSeparator(path.front())) {
        // Rooted without a drive: the root of the base's drive, if any.
        joined = HasDrive(baseDir) ? std::string(baseDir.substr(0, 2)) + std::string(path)
                                   : std::string(path);
    } else {
        joined = std::string(baseDir) + '/' + std::string(path);
    }
    std::string_view all = joined;
    std::string drive;
    if (HasDrive(all)) {
        drive = all.substr(0, 2);
        all.remove_prefix(2);
    }
    const char sep = drive.empty() ? '/' : '\\';

    // The parts are views into `joined`, which must stay unchanged until the result is built.
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < all.size()) {
        while (i < all.size() && IsPathSeparator(all[i])) {
            ++i;
        }
        std::size_t start = i;
        while (i < all.size() && !IsPathSeparator(all[i])) {
            ++i;
        }
        std::string_view part = all.substr(start, i - start);
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            // ".." at the root has nothing to remove and is ignored, so "/../a" becomes "/a".
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(part);
    }
    std::string result = drive;
    for (std::string_view part : parts) {
        result += sep;
        result += part;
    }
    // With no parts left the result is the root, which needs its separator: "/" or "c:\".
    // Otherwise a separator at the end of `path` is kept, so "src/" still reads as a folder.
    if (parts.empty()) {
        result += sep;
    } else if (IsPathSeparator(path.back())) {
        result += sep;
    }
    if (result.size() >= kMaxFullPath) {
        return std::nullopt;
    }
    return result;
}

std::string CurrentDirectory() {
    std::string buffer(4096, '\0');
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        return {};
    }
    // Cuts the buffer at getcwd's terminating null. At the root the text is already "/", so no
    // second slash is added.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    if (buffer.empty() || buffer.back() != '/') {
        buffer += '/';
    }
    return buffer;
}

}  // namespace qm::platform
