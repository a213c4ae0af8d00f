#pragma once

#include <sys/types.h>

#include <ctime>
#include <memory>
#include <string>

#include "platform/fs/File.h"
#include "platform/registry/RegTree.h"

namespace qm::platform {

// The registry's backing file: a REGEDIT4 text read into a RegTree and
// rewritten whole on change. Writers take an exclusive advisory lock on a
// companion "<file>.lock" (the data file itself is replaced by rename, so it
// cannot carry the lock) and replace it with ReplaceFile (a file of their
// own, synced and renamed over it), so readers see the old or the new file,
// never a torn one.
// Not thread-safe: the registry serialises its callers.
class RegistryFile {
public:
    explicit RegistryFile(std::string path);

    const std::string& Path() const { return path_; }

    // Takes the lock (shared for readers, exclusive for writers), waiting
    // for another program's at most RegistryLockWait().limit. The lock file
    // is made only beside a regular file (or none yet) in a folder that may
    // be written; a reader goes on without a lock when there is none (a
    // read-only folder): renames keep its reads whole anyway. On failure
    // `error` names the file and says why.
    [[nodiscard]] LONG Lock(bool exclusive, std::string& error);
    void Unlock();

    // Makes Tree() match the file, reading it again only when it changed
    // since the last read or write. Fails with ERROR_BADDB when the file
    // cannot be parsed (`error` then names the file and the line), and with
    // ERROR_CANTREAD, without blocking, when it is not a regular file.
    [[nodiscard]] LONG Refresh(std::string& error);
    RegTree& Tree() { return *tree_; }
    // Forgets the cached tree (after a failed write, memory may be ahead).
    void Invalidate() { haveTree_ = false; }

    // False when the file or its folder may not be written: missing write
    // permission (the owner's write bit counts even for root, as a read-only
    // attribute would) or a read-only file system.
    bool Writable() const;

    // Writes Tree() atomically; needs the exclusive lock.
    [[nodiscard]] LONG Commit(std::string& error);

private:
    struct Identity {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = -1;
        timespec mtime{};
        bool exists = false;
        bool regular = false;
        bool operator==(const Identity& other) const;
    };
    Identity StatFile() const;
    // The file that is written: a symbolic link (a dotfiles setup) is
    // followed, so the rename replaces its target and the link stays.
    std::string TargetPath() const;

    std::string path_;
    UniqueFd lockFd_;
    pid_t lockOwner_ = 0;  // a forked child must not share its parent's lock
    bool locked_ = false;
    std::unique_ptr<RegTree> tree_;
    bool haveTree_ = false;
    Identity identity_;
};

// Where the registry lives: $QUILLMARK_REGISTRY, else
// $XDG_CONFIG_HOME/quillmark/registry.reg, else ~/.config/quillmark/registry.reg.
std::string DefaultRegistryPath();

}  // namespace qm::platform
