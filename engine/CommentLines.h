#pragma once

#include <cstdint>
#include <span>

#include "engine/LineTextMap.h"

namespace qm::engine {

// The all-comments results of one file as the listing can show them. Every
// "// " line and block-comment line is met once while a file is scanned,
// but only the lines that continue a finding are ever shown: a comment line
// right after a finding that is itself a comment line, and the comment
// lines directly after that one. Only those are kept (with the finding's
// own line, which says that it is a comment line), and the count of all.
// Lines are settled window by window, so nothing grows with the file.
class CommentLines {
public:
    // Settles every line below `below` of `slashes` (the "// " texts) and
    // `blocks` (the block-comment texts; a "// " text comes first on a line
    // that has both) and drops them from both: each is kept in `kept` when
    // it continues a finding, a line of one of `findings`. Lines from
    // `below` on stay for a later call (a line whose reads go on in the
    // next window).
    void Settle(LineTextMap& slashes, LineTextMap& blocks, std::int32_t below,
                std::span<const LineTextMap* const> findings);

    // The comment lines settled so far.
    std::int32_t Count() const { return count_; }
    LineTextMap& Kept() { return kept_; }

private:
    LineTextMap kept_;
    std::int32_t count_ = 0;
    std::int32_t lastKept_ = -1;  // line of the last kept entry
};

}  // namespace qm::engine
