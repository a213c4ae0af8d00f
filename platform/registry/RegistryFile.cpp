/*
 * Keeps a registry tree in step with a text file that several processes may share. A caller takes
 * Lock, then Refresh, which parses the file again when its identity has changed, uses or alters
 * the tree, and calls Commit to write it back before Unlock. The lock is a separate file beside
 * the target of the path's links, while identity_ and haveTree_ record which state of the file the
 * tree was read from or written to. Most failures come back as a registry code with a text that
 * names the path.
 */
#include "platform/registry/RegistryFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/fs/Directories.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/fs/UserDirectories.h"
#include "platform/registry/RegFileFormat.h"
#include "platform/registry/Registry.h"

namespace qm::platform {
namespace {

// Works on the text alone: x gives ".", /x gives "/" and a/b gives a. Both "." and "/" give
// themselves, which is what ends the climb in Writable().
std::string ParentDir(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// strerror's buffer is shared between threads; this text is not.
std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

LONG MapErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case ENOMEM:
            return ERROR_OUTOFMEMORY;
        default:
            return ERROR_CANTWRITE;
    }
}

// The owner's write bit is honoured even for root, so a file or folder
// marked read-only stays untouched whoever runs the program; access(2) adds
// the rest, a read-only file system included (EROFS). `st` is the path's.
bool PathWritable(const std::string& path, const struct stat& st, bool isDir) {
    return (st.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), isDir ? (W_OK | X_OK) : W_OK) == 0;
}

}  // namespace

// Device and inode catch a file replaced by a rename, size and time one rewritten in place.
bool RegistryFile::Identity::operator==(const Identity& other) const {
    return exists == other.exists && dev == other.dev && ino == other.ino && size == other.size &&
           mtime.tv_sec == other.mtime.tv_sec && mtime.tv_nsec == other.mtime.tv_nsec;
}

RegistryFile::RegistryFile(std::string path)
    : path_(std::move(path)), tree_(std::make_unique<RegTree>()) {}

LONG RegistryFile::Lock(bool exclusive, std::string& error) {
    // flock belongs to the open file description, which fork shares.
    if (lockFd_ && lockOwner_ != ::getpid()) {
        // After a fork the child would share the parent's lock, and its unlock would release the
        // parent's too; a descriptor of its own makes the two exclude each other.
        lockFd_.Reset();
        locked_ = false;
    }
    const std::string target = TargetPath();
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A device or a FIFO is no settings file: no lock beside it either.
        error = path_ + ": not a regular file";
        return ERROR_CANTREAD;
    }
    // The settings file itself cannot carry the lock: a commit puts a new file in its place, and a
    // lock on the old one would bind nobody.
    const std::string lockPath = target + ".lock";
    if (!lockFd_) {
        lockOwner_ = ::getpid();
        const std::string dir = ParentDir(target);
        if (exclusive) {
            static_cast<void>(MakeDirectories(dir));  // else the open says why
        }
        // The lock goes only where the settings may be written; a reader of
        // a read-only folder reads without one (renames keep its reads whole).
        struct stat dirSt {};
        if (::stat(dir.c_str(), &dirSt) == 0 && PathWritable(dir, dirSt, true)) {
            lockFd_.Reset(
                ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        }
        if (!lockFd_) {
            if (!exclusive) {
                // locked_ stays false here, so the later Unlock() does nothing.
                return ERROR_SUCCESS;
            }
            const int rc = errno != 0 ? errno : EACCES;
            error = lockPath + ": cannot create the lock: " + ErrnoText(rc);
            return MapErrno(rc);
        }
    }
    using Clock = std::chrono::steady_clock;
    const LockWait wait = RegistryLockWait();
    const auto start = Clock::now();
    bool told = false;
    for (;;) {
        // Polled without blocking, since a plain flock would have no time limit. The first try
        // comes before the time is looked at, so even a limit of 0 tries once. With the defaults
        // in Registry.h the notice comes after about 1 s and the wait ends after about 10 s.
        if (::flock(lockFd_.Get(), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
            locked_ = true;
            return ERROR_SUCCESS;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = lockPath + ": cannot lock: " + ErrnoText(errno);
            // A reader goes on without a lock when locking itself fails; a writer must not, since
            // two could then overwrite each other's changes.
            return exclusive ? ERROR_LOCK_VIOLATION : ERROR_SUCCESS;
        }
        const auto waited = Clock::now() - start;
        if (waited >= wait.limit) {
            error = lockPath + ": another program holds the settings lock; gave up after " +
                    std::to_string(
                        std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()) +
                    " ms";
            return ERROR_LOCK_VIOLATION;
        }
        if (!told && waited >= wait.noticeAfter) {
            told = true;
            wait.notice("waiting for the settings lock " + lockPath +
                        ", held by another program ...");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void RegistryFile::Unlock() {
    if (locked_) {
        ::flock(lockFd_.Get(), LOCK_UN);
        locked_ = false;
    }
}

RegistryFile::Identity RegistryFile::StatFile() const {
    Identity id;
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) {
        id.exists = true;
        id.regular = S_ISREG(st.st_mode);
        id.dev = st.st_dev;
        id.ino = st.st_ino;
        id.size = st.st_size;
        id.mtime = st.st_mtim;
    }
    return id;
}

LONG RegistryFile::Refresh(std::string& error) {
    // Taken before the file is opened. If the file is replaced in between, identity_ is the older
    // one, and the next call sees a difference and reads again; a stat after reading could hide
    // that change.
    Identity now = StatFile();
    if (haveTree_ && now == identity_) {
        return ERROR_SUCCESS;
    }
    // Parsed into a tree of its own, so a failure leaves tree_ as it was. An absent file skips the
    // reading and gives a new, empty tree.
    auto fresh = std::make_unique<RegTree>();
    if (now.exists) {
        if (!now.regular) {
            // A FIFO or a device would block the open or the read for ever.
            error = path_ + ": not a regular file";
            return ERROR_CANTREAD;
        }
        UniqueFd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (!fd) {
            const int rc = errno;
            error = path_ + ": cannot open: " + ErrnoText(rc);
            return rc == EACCES ? ERROR_ACCESS_DENIED : ERROR_CANTREAD;
        }
        struct stat st {};
        if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            error = path_ + ": not a regular file";  // replaced since the stat
            return ERROR_CANTREAD;
        }
        std::string text;
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (true) {
            // Growing a full buffer also makes room for the read that confirms the end. A file of
            // 100 bytes fills the buffer, which grows to 4196; the next read returns 0 and the
            // text is cut back to 100.
            if (done == text.size()) {
                text.resize(text.size() + 4096);  // the file may have grown
            }
            ssize_t n = ::read(fd.Get(), text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                error = path_ + ": cannot read: " + ErrnoText(errno);
                return ERROR_CANTREAD;
            }
            if (n == 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        text.resize(done);
        RegParseError parseError;
        if (!ParseRegFile(text, *fresh, parseError)) {
            error = path_ + ":" + std::to_string(parseError.line) + ": " + parseError.message;
            // Makes the next call parse again and report the error, even if the identity matches
            // an earlier good read.
            haveTree_ = false;
            return ERROR_BADDB;
        }
    }
    tree_ = std::move(fresh);
    identity_ = now;
    haveTree_ = true;
    return ERROR_SUCCESS;
}

std::string RegistryFile::TargetPath() const {
    StatusOr<std::string> target = FollowLinks(path_);
    return target.ok() ? *target : path_;  // a loop of links: the open says why
}

namespace {

std::mutex gLockWaitMutex;
LockWait gLockWait;

}  // namespace

LockWait RegistryLockWait() {
    std::lock_guard hold(gLockWaitMutex);
    LockWait wait = gLockWait;
    if (!wait.notice) {
        wait.notice = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
    }
    return wait;
}

void RegistrySetLockWait(LockWait wait) {
    std::lock_guard hold(gLockWaitMutex);
    gLockWait = std::move(wait);
}

bool RegistryFile::Writable() const {
    const std::string target = TargetPath();
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !PathWritable(target, st, false)) {
        return false;
    }
    std::string dir = ParentDir(target);
    // A missing folder can still be made by Commit if its nearest existing ancestor is writable:
    // with /a present and /a/b/c wanted, the climb stops at /a.
    while (::stat(dir.c_str(), &st) != 0) {
        std::string up = ParentDir(dir);
        if (up == dir) {
            return false;
        }
        dir = up;
    }
    return PathWritable(dir, st, true);
}

// Call with the exclusive lock held and after Refresh: the text is made from the whole tree, so a
// stale one would undo other processes' changes.
LONG RegistryFile::Commit(std::string& error) {
    if (!Writable()) {
        error = path_ + ": the file or its folder is read-only";
        return ERROR_ACCESS_DENIED;
    }
    const std::string target = TargetPath();
    std::string dir = ParentDir(target);
    if (int rc = MakeDirectories(dir)) {
        error = dir + ": cannot create folder: " + ErrnoText(rc);
        return MapErrno(rc);
    }
    const std::string text = FormatRegFile(*tree_);
    // A second name would keep the old settings: the file is left as it is.
    Status written = ReplaceFile(
        target,
        [&](int fd) {
            return WriteAll(fd, text) ? Status()
                                      : Status::FromErrno(errno, target + ": cannot write");
        },
        ReplaceOptions{.refuseHardLinks = true});
    if (!written.ok()) {
        error = written.Message();
        return written.Code() != 0 ? MapErrno(written.Code()) : ERROR_CANTWRITE;
    }
    // Records this write as known, so the next Refresh does not parse it again.
    identity_ = StatFile();
    haveTree_ = true;
    return ERROR_SUCCESS;
}

std::string DefaultRegistryPath() {
    // A variable set to an empty text counts as not set.
    if (const char* explicitPath = std::getenv("QUILLMARK_REGISTRY");
        explicitPath && *explicitPath) {
        return explicitPath;
    }
    return platform::UserDirectory("XDG_CONFIG_HOME", ".config") + "/quillmark/registry.reg";
}

}  // namespace qm::platform
