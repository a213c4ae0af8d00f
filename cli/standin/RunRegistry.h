#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/signal/SignalCleanup.h"
#include "platform/status/Status.h"

namespace qm::cli {

// A registry file of its own for one run of the stand-in IDE: the user's
// file (or `userFile` when given) copied into a fresh temp folder, used
// while the object lives and removed with it, so registering the module
// and what the add-in writes during the run never reach the user's file.
class RunRegistry {
public:
    // Fails when no temp folder could be made; the registry in use is then
    // the one before.
    static StatusOr<std::unique_ptr<RunRegistry>> Open(const std::string& userFile);
    ~RunRegistry();
    RunRegistry(const RunRegistry&) = delete;
    RunRegistry& operator=(const RunRegistry&) = delete;

    // Why the user's settings could not be copied (they are then the
    // defaults, and the run goes on), or empty.
    const std::string& Warning() const { return warning_; }
    // The run's temp folder, for other files of the run (removed with it).
    const std::filesystem::path& Folder() const { return folder_; }

private:
    explicit RunRegistry(const std::string& userFile);

    std::filesystem::path folder_;
    std::string previous_;
    std::string warning_;
    platform::SignalCleanup removeOnSignal_;
};

}  // namespace qm::cli
