#pragma once

#include <cstdint>
#include <string>

#include "engine/LineTextMap.h"

namespace qm::engine {

// A finding's continuation lines: the comment lines ("// " or block lines)
// that directly follow it, looked up in one file's all-comments results.
// Findings are asked in ascending line order, so the lookup walks forward
// from where the last one ended.
class ContinuationLines {
public:
    explicit ContinuationLines(const LineTextMap& comments)
        : comments_(comments), next_(comments.begin()) {}

    // Appends to `text` the comment lines right after `line` when `line` is
    // itself a comment line; nothing otherwise.
    void AppendTo(std::string& text, std::int32_t line);

private:
    const LineTextMap& comments_;
    LineTextMap::iterator next_;
};

}  // namespace qm::engine
