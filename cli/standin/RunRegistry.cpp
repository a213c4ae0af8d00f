#include "cli/standin/RunRegistry.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/registry/Registry.h"
#include "platform/text/Ascii.h"

namespace qm::cli {

namespace {

constexpr std::string_view kPrefix = "quillmark-run-";

// The pid in a run folder's name "quillmark-run-<pid>-XXXXXX", or 0 when
// the name is not one of ours.
pid_t RunFolderPid(std::string_view name) {
    if (!name.starts_with(kPrefix)) {
        return 0;
    }
    name.remove_prefix(kPrefix.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash > 9 || dash == std::string_view::npos || name.size() != dash + 7) {
        return 0;
    }
    pid_t pid = 0;
    for (char c : name.substr(0, dash)) {
        if (!platform::IsAsciiDigit(c)) {
            return 0;
        }
        pid = pid * 10 + (c - '0');
    }
    for (char c : name.substr(dash + 1)) {
        if (!platform::IsAsciiAlnum(c)) {
            return 0;
        }
    }
    return pid;
}

// Removes the run folders in `base` that processes now dead left (killed
// with SIGKILL, or by a fault): only folders of our own pattern, owned by
// this user, whose pid no process has.
void RemoveStaleRunFolders(const std::filesystem::path& base) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        const pid_t pid = RunFolderPid(name);
        struct stat st {};
        if (pid <= 0 || ::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid()) {
            continue;
        }
        if (::kill(pid, 0) != 0 && errno == ESRCH) {
            std::error_code removed;
            std::filesystem::remove_all(entry.path(), removed);
        }
    }
}

}  // namespace

StatusOr<std::unique_ptr<RunRegistry>> RunRegistry::Open(const std::string& userFile) {
    std::unique_ptr<RunRegistry> registry(new RunRegistry(userFile));
    if (registry->folder_.empty()) {
        return Status::Error(registry->warning_);
    }
    return registry;
}

RunRegistry::RunRegistry(const std::string& userFile)
    : previous_(platform::RegistryFileOverride()) {
    if (!userFile.empty()) {
        platform::RegistryUseFile(userFile);
    }
    const std::string source = platform::RegistryFilePath();
    const Status readable = platform::CheckRegistryFile();
    if (!readable) {
        warning_ = readable.Message() + "; using the default settings";
    }
    std::error_code ec;
    // The file lives for one run only: memory-backed when the system has
    // it, so the registry's synced writes cost nothing.
    std::filesystem::path base = "/dev/shm";
    if (::access(base.c_str(), W_OK | X_OK) != 0) {
        base = std::filesystem::temp_directory_path(ec);
    }
    RemoveStaleRunFolders(base);
    // The pid in the name tells a later run whether its owner still lives.
    std::string pattern =
        (base / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        // Open's failure: the run cannot go on.
        warning_ = "cannot make a temp folder for the run's registry";
        platform::RegistryUseFile(previous_);
        return;
    }
    folder_ = pattern;
    removeOnSignal_ = platform::SignalCleanup::RemoveTree(folder_.string());
    const auto copy = folder_ / "registry.reg";
    if (readable && std::filesystem::exists(source, ec)) {
        std::filesystem::copy_file(source, copy, ec);
        if (ec) {
            warning_ = source + ": " + ec.message() + "; using the default settings";
        }
        // The copy takes the file's mode: a read-only file of the user's
        // must not make the run's own copy one.
        std::filesystem::permissions(
            copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    }
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
    platform::RegistryUseFile(copy.string());
}

RunRegistry::~RunRegistry() {
    if (!folder_.empty()) {
        platform::RegistryUseFile(previous_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        removeOnSignal_.Reset();
    }
}

}  // namespace qm::cli
