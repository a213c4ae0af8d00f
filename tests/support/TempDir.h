#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qm::test {

// A fresh directory under the system's temp folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The directory as text, ending with '/'.
    std::string Dir() const;
    // Writes `content` (bytes as given) to `relative`, creating folders.
    std::filesystem::path Write(std::string_view relative, std::string_view content) const;

private:
    std::filesystem::path path_;
};

}  // namespace qm::test
