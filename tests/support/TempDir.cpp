/*
 * Creates a uniquely named folder for a test's files and deletes it with its content on
 * destruction. Cleanup uses the error-code forms of the file calls, so a failed step is passed
 * over and not thrown from the destructor.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "support/FileBytes.h"

namespace qm::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qmtest-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave unreadable folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Links are skipped because the change would reach their target, perhaps outside this
        // folder.
        if (!it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Dir() const {
    return path_.string() + "/";
}

std::filesystem::path TempDir::Write(std::string_view relative, std::string_view content) const {
    // An absolute path here would replace the folder and not be joined to it.
    std::filesystem::path file = path_ / std::filesystem::path(relative);
    WriteBytes(file, content);
    return file;
}

}  // namespace qm::test
