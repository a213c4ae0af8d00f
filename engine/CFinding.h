#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FindingColumn.h"

namespace qm::engine {

// One finding ready for output.
class CFinding {
public:
    // `sortKeys` belongs to the job and outlives its findings.
    CFinding(std::int32_t line, std::string_view sourcePath, std::string keyword, std::string text,
             const std::vector<FindingColumn>& sortKeys);

    // The compiler-style output line: directory, name, extension, "(line): ",
    // keyword, " : ", text with white space folded; at most 8191 bytes.
    std::string Format() const;
    // Orders by the job's sort keys, byte by byte, the path columns by their
    // lower-case form (the form paths are keyed in); equal under all keys
    // is not less.
    bool Less(const CFinding& other) const;

    const std::string& Text() const { return text_; }

private:
    std::string_view Column(FindingColumn column) const;

    std::int32_t line_;
    std::string directory_;
    std::string fileName_;
    std::string extension_;
    std::string lowerPath_;  // directory, name and extension, lower-case
    std::string keyword_;
    std::string text_;
    const std::vector<FindingColumn>* sortKeys_;
};

}  // namespace qm::engine
