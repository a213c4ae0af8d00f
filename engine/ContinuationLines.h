#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/LineTextMap.h"

namespace qm::engine {

// A finding's continuation lines: the comment lines ("// " or block lines)
// that directly follow it, looked up in one file's all-comments results.
// Findings are asked in ascending line order, so the lookup walks forward
// from where the last one ended, and the end of a run of lines is found
// once for all the findings in it: a run of n comment lines that are all
// findings costs n steps, not n * n / 2.
class ContinuationLines {
public:
    explicit ContinuationLines(const LineTextMap& comments)
        : comments_(comments), next_(comments.begin()), runEnd_(comments.begin()) {}

    struct Range {
        LineTextMap::iterator first;
        LineTextMap::iterator end;
        bool empty() const { return first == end; }
    };
    // The comment lines right after `line` when `line` is itself a comment
    // line; an empty range otherwise.
    Range Following(std::int32_t line);
    // Appends to `text` the texts of Following(line).
    void AppendTo(std::string& text, std::int32_t line);

    // Entries stepped over so far to find the ends of runs.
    std::size_t Steps() const { return steps_; }

private:
    const LineTextMap& comments_;
    LineTextMap::iterator next_;
    LineTextMap::iterator runEnd_;  // the first entry after the run next_ was last seen in
    std::size_t steps_ = 0;
};

}  // namespace qm::engine
