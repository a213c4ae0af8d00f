#include "engine/ContinuationLines.h"

#include <algorithm>

namespace qm::engine {

void ContinuationLines::AppendTo(std::string& text, std::int32_t line) {
    next_ =
        std::lower_bound(next_, comments_.end(), line,
                         [](const LineTextMap::Entry& e, std::int32_t at) { return e.line < at; });
    if (next_ == comments_.end() || next_->line != line) {
        return;
    }
    for (auto more = next_ + 1; more != comments_.end() && more->line == (more - 1)->line + 1;
         ++more) {
        text.append(comments_.Text(*more));
    }
}

}  // namespace qm::engine
