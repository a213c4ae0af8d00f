#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::bench {

// A generated Visual C++ workspace: projects of source files with a
// realistic share of comments and marked lines, CRLF and LF files, and some
// lines longer than the reader's buffer.
struct SyntheticWorkspace {
    std::filesystem::path root;         // removed by the destructor unless kept
    std::filesystem::path sources;      // the folder holding every source file
    std::vector<std::string> projects;  // lower-case project file paths
    std::vector<std::string> files;     // every source file
    std::size_t bytes = 0;              // of all source files
    bool keep = false;

    // In a fresh temp folder, or in `keepAt` (created, and left behind) when given.
    SyntheticWorkspace(std::size_t fileCount, std::size_t projectCount,
                       const std::filesystem::path& keepAt = {});
    ~SyntheticWorkspace();
    SyntheticWorkspace(const SyntheticWorkspace&) = delete;
    SyntheticWorkspace& operator=(const SyntheticWorkspace&) = delete;
};

}  // namespace qm::bench
