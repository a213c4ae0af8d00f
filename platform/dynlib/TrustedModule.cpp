#include "platform/dynlib/TrustedModule.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/dynlib/ElfImage.h"
#include "platform/fs/File.h"

namespace qm::platform {

namespace {

bool TrustedOwner(const struct stat& st) {
    return st.st_uid == 0 || st.st_uid == ::geteuid();
}

// The owner and the write permissions of one path on the way to the module.
Status CheckPlace(const std::string& path, const struct stat& st, bool folder) {
    const char* what = folder ? "the folder " : "the file ";
    if (!TrustedOwner(st)) {
        return Status::Error(what + path + " belongs to another user (uid " +
                             std::to_string(st.st_uid) + ")");
    }
    const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    const bool sticky = folder && (st.st_mode & S_ISVTX) != 0;
    if (othersWrite && !sticky) {
        return Status::Error(what + path + " is writable by others than its owner");
    }
    return {};
}

// Every folder from the root down to the file's own.
Status CheckFolders(const std::string& canonical) {
    for (std::size_t slash = canonical.rfind('/'); slash != std::string::npos;
         slash = slash == 0 ? std::string::npos : canonical.rfind('/', slash - 1)) {
        const std::string folder = slash == 0 ? "/" : canonical.substr(0, slash);
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0) {
            return Status::FromErrno(errno, "the folder " + folder);
        }
        QM_RETURN_IF_ERROR(CheckPlace(folder, st, true));
    }
    return {};
}

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

}  // namespace

StatusOr<std::string> CheckModuleFile(const std::string& path,
                                      std::span<const std::string_view> entryPoints) {
    const auto refused = [&path](const Status& why) { return why.Context("refused " + path); };
    if (path.empty() || path.front() != '/') {
        return refused(Status::Error("a module is loaded only from an absolute path"));
    }
    std::unique_ptr<char, FreeDeleter> resolved(::realpath(path.c_str(), nullptr));
    if (!resolved) {
        return refused(Status::FromErrno(errno));
    }
    const std::string canonical = resolved.get();
    StatusOr<UniqueFd> fd = OpenRegularFile(canonical);
    if (!fd) {
        return refused(fd.status());
    }
    struct stat st {};
    if (::fstat(fd->Get(), &st) != 0) {
        return refused(Status::FromErrno(errno));
    }
    if (Status place = CheckPlace(canonical, st, false); !place.ok()) {
        return refused(place);
    }
    if (Status folders = CheckFolders(canonical); !folders.ok()) {
        return refused(folders);
    }
    const int descriptor = fd->Get();
    const auto read = [descriptor](std::uint64_t offset, std::size_t size, void* out) {
        auto* bytes = static_cast<char*>(out);
        while (size > 0) {
            const ssize_t n = ::pread(descriptor, bytes, size, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            bytes += n;
            size -= static_cast<std::size_t>(n);
            offset += static_cast<std::uint64_t>(n);
        }
        return true;
    };
    Status image = CheckSharedObjectImage(read, static_cast<std::uint64_t>(st.st_size),
                                          ThisProcessElfKind(), entryPoints);
    if (!image.ok()) {
        return refused(image);
    }
    return canonical;
}

}  // namespace qm::platform
