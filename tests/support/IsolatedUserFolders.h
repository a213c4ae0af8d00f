#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qm::test {

// Points HOME, the XDG folders, QUILLMARK_REGISTRY and QUILLMARK_LOG into a
// fresh folder of this test program's own, so nothing a test runs (nor a
// child process it starts) reaches the user's settings, log or caches.
// The user's real Quillmark folders are read when the object is made;
// `Changes()` names what differs in them since, so a test program that
// wrote there fails instead of leaving the user's settings changed.
class IsolatedUserFolders {
public:
    IsolatedUserFolders();
    ~IsolatedUserFolders();
    IsolatedUserFolders(const IsolatedUserFolders&) = delete;
    IsolatedUserFolders& operator=(const IsolatedUserFolders&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // The user's files that appeared, went or changed; empty when none did.
    std::vector<std::string> Changes() const;

private:
    using Snapshot = std::map<std::string, std::string>;  // path -> content
    Snapshot Read() const;

    std::filesystem::path root_;
    std::vector<std::filesystem::path> watched_;  // the user's real folders and files
    Snapshot before_;
};

}  // namespace qm::test
