#include "platform/fs/ReplaceFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

#include "platform/fs/Directories.h"
#include "platform/fs/File.h"
#include "platform/signal/SignalCleanup.h"

namespace qm::platform {

namespace {

std::string Folder(const std::string& path) {
    std::string_view folder = ParentFolder(path);
    return folder.empty() ? std::string(".") : std::string(folder);
}

// A name no other file of the folder is likely to have; the exclusive
// create (or link) below makes sure.
std::string FreshName(const std::string& path) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned char random[8] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // Too early in boot for the pool: the pid and the clock still differ.
        const auto seed =
            static_cast<unsigned long>(::getpid()) ^ static_cast<unsigned long>(::time(nullptr));
        for (std::size_t i = 0; i < sizeof random; ++i) {
            random[i] = static_cast<unsigned char>(seed >> (i * 5));
        }
    }
    std::string name = path + ".qmsave-" + std::to_string(::getpid()) + "-";
    for (unsigned char byte : random) {
        name.push_back(kDigits[byte % (sizeof kDigits - 1)]);
    }
    return name;
}

// An unnamed file in `folder` where the file system has them, so a killed
// run leaves nothing behind; else a file created exclusively under a
// fresh name (`named` then holds it).
StatusOr<UniqueFd> MakeTemporary(const std::string& path, const std::string& folder,
                                 std::string& named) {
    UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (fd) {
        return fd;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
        return Status::FromErrno(errno, folder + ": cannot create a file");
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        named = FreshName(path);
        fd.Reset(::open(named.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd) {
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    named.clear();
    return Status::FromErrno(errno, folder + ": cannot create a file");
}

// Gives an unnamed file a fresh name beside `path`, never an existing one.
// The name is registered for removal before the link makes it, so a
// signal between the two leaves nothing either.
Status NameTemporary(int fd, const std::string& path, std::string& named,
                     SignalCleanup& removeOnSignal) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        named = FreshName(path);
        removeOnSignal = SignalCleanup::RemoveFile(named);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return {};
        }
        const int error = errno;
        removeOnSignal.Reset();  // not ours: another file has that name
        if (error != EEXIST) {
            errno = error;
            break;
        }
    }
    named.clear();
    return Status::FromErrno(errno, path + ": cannot write");
}

// Mode, owner and group of the old file on the new one.
Status KeepAttributes(int fd, const std::string& path, const struct stat* old, mode_t newMode) {
    if (old == nullptr) {
        return ::fchmod(fd, newMode) == 0 ? Status() : Status::FromErrno(errno, path);
    }
    if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
        ::fchown(fd, old->st_uid, old->st_gid) != 0) {
        return Status::FromErrno(
            errno, path + ": its owner or group cannot be kept, so it is left as it is");
    }
    // After the owner: chown may clear the set-id bits.
    return ::fchmod(fd, old->st_mode & 07777) == 0 ? Status() : Status::FromErrno(errno, path);
}

}  // namespace

StatusOr<std::string> FollowLinks(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n < 0) {
            return Status::FromErrno(errno, current);
        }
        std::string next(target, static_cast<std::size_t>(n));
        current = next.front() == '/' ? next : Folder(current) + "/" + next;
    }
    return Status::FromErrno(ELOOP, path);
}

Status ReplaceFile(const std::string& path, const std::function<Status(int fd)>& write,
                   const ReplaceOptions& options) {
    StatusOr<std::string> followed = FollowLinks(path);
    if (!followed.ok()) {
        return followed.status();
    }
    const std::string& target = *followed;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return Status::FromErrno(errno, target);
    }
    if (exists && !S_ISREG(old.st_mode)) {
        return Status::Error(target + ": not a regular file");
    }
    if (exists && options.refuseHardLinks && old.st_nlink > 1) {
        return Status::Error(target + ": it has " + std::to_string(old.st_nlink) +
                             " hard links, so it is left as it is (a new file would split them)");
    }
    const std::string folder = Folder(target);
    std::string named;
    StatusOr<UniqueFd> fd = MakeTemporary(target, folder, named);
    if (!fd.ok()) {
        return fd.status();
    }
    // A named temporary goes when a signal ends the run before the rename.
    SignalCleanup removeOnSignal;
    if (!named.empty()) {
        removeOnSignal = SignalCleanup::RemoveFile(named);
    }
    Status done = write(fd->Get());
    if (done.ok()) {
        done = KeepAttributes(fd->Get(), target, exists ? &old : nullptr, options.newFileMode);
    }
    if (done.ok() && ::fsync(fd->Get()) != 0) {
        done = Status::FromErrno(errno, target + ": cannot write");
    }
    if (done.ok() && named.empty()) {
        done = NameTemporary(fd->Get(), target, named, removeOnSignal);
    }
    fd->Reset();
    if (done.ok() && ::rename(named.c_str(), target.c_str()) != 0) {
        done = Status::FromErrno(errno, target + ": cannot write");
    }
    if (done.ok()) {
        removeOnSignal.Reset();  // the name is gone with the rename
    }
    if (!done.ok()) {
        if (!named.empty()) {
            ::unlink(named.c_str());
        }
        return done;
    }
    if (UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir) {
        ::fsync(dir.Get());  // the rename itself survives a crash
    }
    return {};
}

}  // namespace qm::platform
