#include "platform/fs/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/fs/Path.h"

namespace qm::platform {

// Closes the held descriptor before taking `fd`, so `fd` must not be the one already held. With
// the default -1 it only closes.
void UniqueFd::Reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The entry of `dir` equal to `name` ignoring ASCII case; the first in byte
// order when several are, so the choice does not depend on the file system.
std::string FindIgnoringCase(const std::string& dir, std::string_view name) {
    std::unique_ptr<DIR, DirCloser> handle(::opendir(dir.c_str()));
    if (!handle) {
        return {};
    }
    std::string best;
    while (dirent* entry = ::readdir(handle.get())) {
        std::string_view candidate = entry->d_name;
        // Of "Readme" and "README" the latter wins, as 'E' sorts before 'e'. The name is copied
        // into `best` because the next readdir may overwrite the entry.
        if (AsciiEqualsIgnoreCase(candidate, name) && (best.empty() || candidate < best)) {
            best = candidate;
        }
    }
    return best;
}

// stat follows symbolic links, so a link whose target is gone counts as missing.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Resolved directories, keyed by their lower-case spelling: a parse opens
// thousands of files in a few directories.
class DirectoryCache {
public:
    std::string Find(const std::string& key) {
        std::lock_guard guard(mutex_);
        auto it = entries_.find(key);
        return it == entries_.end() ? std::string() : it->second;
    }
    void Put(const std::string& key, const std::string& dir) {
        std::lock_guard guard(mutex_);
        // Emptying the whole map bounds its size; a dropped entry costs just one new lookup.
        if (entries_.size() > 4096) {
            entries_.clear();
        }
        entries_[key] = dir;
    }
    void Drop(const std::string& key) {
        std::lock_guard guard(mutex_);
        entries_.erase(key);
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> entries_;
};

DirectoryCache& Cache() {
    static DirectoryCache cache;
    return cache;
}

// Rebuilds the path one component at a time, keeping each that exists as spelled and scanning its
// parent folder otherwise. With "/data/sub" on disk, "/Data//Sub/" grows as "/", "/data/",
// "/data/sub/": repeated slashes collapse and a trailing one stays. Empty as soon as a component
// has no match.
std::string ResolveUncached(const std::string& path) {
    std::string resolved = path.starts_with('/') ? "/" : "";
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') {
            ++i;
        }
        std::size_t start = i;
        while (i < path.size() && path[i] != '/') {
            ++i;
        }
        if (start == i) {
            break;
        }
        std::string part = path.substr(start, i - start);
        std::string candidate = resolved + part;
        if (part != "." && part != ".." && !Exists(candidate)) {
            // An empty `resolved` means the first component of a relative path, which is looked up
            // in the current directory.
            std::string match = FindIgnoringCase(resolved.empty() ? "." : resolved, part);
            if (match.empty()) {
                return {};
            }
            candidate = resolved + match;
        }
        resolved = candidate;
        if (i < path.size()) {
            resolved += '/';
        }
    }
    return resolved;
}

int OpenForReading(const std::string& path) {
    // O_NONBLOCK keeps the open of a pipe without a writer from waiting, so the caller gets a
    // descriptor whose type it can check. O_NOCTTY keeps a terminal from becoming the controlling
    // one.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

}  // namespace

std::string ResolvePathIgnoringCase(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return Exists(path) ? path : ResolveUncached(path);
    }
    std::string dir = path.substr(0, slash + 1);
    std::string name = path.substr(slash + 1);
    std::string key = AsciiLower(dir);
    std::string realDir = Cache().Find(key);
    // The cached directory may have been removed or renamed since it was stored, so it is checked
    // on disk before use and resolved afresh when gone.
    if (!realDir.empty() && !Exists(realDir)) {
        Cache().Drop(key);
        realDir.clear();
    }
    if (realDir.empty()) {
        realDir = Exists(dir) ? dir : ResolveUncached(dir);
        if (realDir.empty()) {
            return {};
        }
        if (realDir.back() != '/') {
            realDir += '/';
        }
        Cache().Put(key, realDir);
    }
    // The exact name is tried first: it takes one stat, where the case-blind search reads the
    // whole directory.
    if (Exists(realDir + name)) {
        return realDir + name;
    }
    std::string match = FindIgnoringCase(realDir, name);
    return match.empty() ? std::string() : realDir + match;
}

StatusOr<UniqueFd> OpenRegularFile(const std::string& path, std::string* resolved,
                                   std::size_t* size) {
    UniqueFd fd(OpenForReading(path));
    if (fd && resolved != nullptr) {
        *resolved = path;
    }
    if (!fd && (errno == ENOENT || errno == ENOTDIR)) {
        int first = errno;
        std::string match = ResolvePathIgnoringCase(path);
        if (!match.empty()) {
            fd.Reset(OpenForReading(match));
            if (fd && resolved != nullptr) {
                *resolved = match;
            }
        } else {
            errno = first;
        }
    }
    if (!fd) {
        return OpenFailure(errno);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return OpenFailure(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return OpenFailure(S_ISDIR(info.st_mode) ? EISDIR : ENODEV);
    }
    if (size != nullptr) {
        *size = static_cast<std::size_t>(info.st_size);
    }
    return fd;
}

Status OpenFailure(int error) {
    if (error == ENODEV) {
        return Status::Error("not a regular file", ENODEV);
    }
    return Status::FromErrno(error);
}

UniqueFd OpenForAppending(const char* path, int& error) {
    // With O_APPEND each write lands at the current end of the file, even when others append to it
    // too.
    UniqueFd fd(::open(path, O_WRONLY | O_CREAT | O_APPEND | O_DSYNC | O_CLOEXEC | O_NOCTTY, 0600));
    error = fd ? 0 : errno;
    return fd;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                // A write of nothing sets no errno, so EIO stands in; looping on instead might
                // never end.
                errno = EIO;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SyncData(int fd) {
    return ::fdatasync(fd) == 0;
}

std::size_t ConvertCrLf(char* data, std::size_t size) {
    const char* cr = static_cast<const char*>(std::memchr(data, '\r', size));
    if (cr == nullptr) {
        return size;
    }
    std::size_t out = static_cast<std::size_t>(cr - data);
    std::size_t in = out;
    while (in < size) {
        const char* next = static_cast<const char*>(std::memchr(data + in, '\r', size - in));
        std::size_t stop = next == nullptr ? size : static_cast<std::size_t>(next - data);
        if (stop > in) {
            std::memmove(data + out, data + in, stop - in);
            out += stop - in;
            in = stop;
        }
        if (in < size) {
            // A CR: dropped when an LF follows, kept otherwise.
            if (in + 1 < size && data[in + 1] == '\n') {
                ++in;
            } else {
                data[out++] = data[in++];
            }
        }
    }
    return out;
}

void ConvertCrLf(std::string& text) {
    text.resize(ConvertCrLf(text.data(), text.size()));
}

StatusOr<std::string> ReadTextFile(const std::string& path, std::string* resolved) {
    std::size_t size = 0;
    StatusOr<UniqueFd> fd = OpenRegularFile(path, resolved, &size);
    if (!fd) {
        return fd.status();
    }
    // One byte more than the file holds, and reads until read() gives 0:
    // a read may end short anywhere (Linux gives at most 0x7ffff000 bytes).
    std::string out(size + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == out.size()) {
            out.resize(out.size() * 2);
        }
        const std::size_t asked = out.size() - used;
        ssize_t got = ::read(fd->Get(), out.data() + used, asked);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return Status::FromErrno(errno);
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    out.resize(used);
    ConvertCrLf(out);
    return out;
}

}  // namespace qm::platform
