#include "engine/ContinuationLines.h"

#include <algorithm>

namespace qm::engine {

ContinuationLines::Range ContinuationLines::Following(std::int32_t line) {
    next_ =
        std::lower_bound(next_, comments_.end(), line,
                         [](const LineTextMap::Entry& e, std::int32_t at) { return e.line < at; });
    if (next_ == comments_.end() || next_->line != line) {
        return Range{comments_.end(), comments_.end()};
    }
    // Inside the run walked last, that run's end holds: its lines are
    // consecutive from before next_ to that end.
    if (runEnd_ <= next_) {
        runEnd_ = next_ + 1;
        while (runEnd_ != comments_.end() && runEnd_->line == (runEnd_ - 1)->line + 1) {
            ++runEnd_;
            ++steps_;
        }
    }
    return Range{next_ + 1, runEnd_};
}

void ContinuationLines::AppendTo(std::string& text, std::int32_t line) {
    const Range range = Following(line);
    for (auto more = range.first; more != range.end; ++more) {
        text.append(comments_.Text(*more));
    }
}

}  // namespace qm::engine
