#include "engine/CommentLines.h"

#include <algorithm>
#include <limits>

namespace qm::engine {

void CommentLines::Settle(LineTextMap& slashes, LineTextMap& blocks, std::int32_t below,
                          std::span<const LineTextMap* const> findings) {
    auto isFinding = [&](std::int32_t line) {
        return std::any_of(findings.begin(), findings.end(),
                           [line](const LineTextMap* found) { return found->contains(line); });
    };
    constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
    auto slash = slashes.begin();
    auto block = blocks.begin();
    for (;;) {
        const std::int32_t atSlash = slash != slashes.end() ? slash->line : kNone;
        const std::int32_t atBlock = block != blocks.end() ? block->line : kNone;
        const std::int32_t line = std::min(atSlash, atBlock);
        if (line >= below || line == kNone) {
            break;
        }
        ++count_;
        // A comment line continues a finding when it is one, or when the
        // line before it was kept; the listing's walk stops at the first
        // line that is neither.
        if (line == lastKept_ + 1 || isFinding(line)) {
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
