#include "engine/CommentLines.h"

#include <algorithm>
#include <limits>

namespace qm::engine {

void CommentLines::Settle(LineTextMap& slashes, LineTextMap& blocks, std::int32_t below,
                          std::span<const LineTextMap* const> findings) {
    constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
    // The first finding line at or after `line`: asked again only once a
    // comment line has passed it, as most comment lines are no finding.
    auto nextFinding = [&](std::int32_t line) {
        std::int32_t next = kNone;
        for (const LineTextMap* found : findings) {
            auto it = std::lower_bound(
                found->begin(), found->end(), line,
                [](const LineTextMap::Entry& entry, std::int32_t at) { return entry.line < at; });
            if (it != found->end()) {
                next = std::min(next, it->line);
            }
        }
        return next;
    };
    auto slash = slashes.begin();
    auto block = blocks.begin();
    std::int32_t finding = -1;  // none looked for yet
    for (;;) {
        const std::int32_t atSlash = slash != slashes.end() ? slash->line : kNone;
        const std::int32_t atBlock = block != blocks.end() ? block->line : kNone;
        const std::int32_t line = std::min(atSlash, atBlock);
        if (line >= below || line == kNone) {
            break;
        }
        ++count_;
        if (finding < line) {
            finding = nextFinding(line);
        }
        // A comment line continues a finding when it is one, or when the
        // line before it was kept; the listing's walk stops at the first
        // line that is neither.
        if (line == lastKept_ + 1 || line == finding) {
            kept_.Insert(line, atSlash == line ? slashes.Text(*slash) : blocks.Text(*block));
            lastKept_ = line;
        }
        if (atSlash == line) {
            ++slash;
        }
        if (atBlock == line) {
            ++block;
        }
    }
    slashes.EraseBelow(below);
    blocks.EraseBelow(below);
}

}  // namespace qm::engine
