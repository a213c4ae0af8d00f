#include "cli/standin/RunRegistry.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/registry/Registry.h"

namespace qm::cli {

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
    std::string pattern = (base / "quillmark-run-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        // Open's failure: the run cannot go on.
        warning_ = "cannot make a temp folder for the run's registry";
        platform::RegistryUseFile(previous_);
        return;
    }
    folder_ = pattern;
    const auto copy = folder_ / "registry.reg";
    if (readable && std::filesystem::exists(source, ec)) {
        std::filesystem::copy_file(source, copy, ec);
        if (ec) {
            warning_ = source + ": " + ec.message() + "; using the default settings";
        }
    }
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
    platform::RegistryUseFile(copy.string());
}

RunRegistry::~RunRegistry() {
    if (!folder_.empty()) {
        platform::RegistryUseFile(previous_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

}  // namespace qm::cli
