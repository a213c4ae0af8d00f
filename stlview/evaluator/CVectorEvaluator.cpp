/*
 * Sizes and reads a std::vector in the debuggee by evaluating expressions as text. Prepare derives
 * the element count from three pointer values, Walk then reads the elements one by one into
 * results_, and GetValue serves the stored texts. The walk and the readers share results_, so both
 * take Lock() around it, while the debugger calls in Walk run outside the lock.
 */
#include "stlview/evaluator/CVectorEvaluator.h"

#include <climits>
#include <mutex>

#include "stlview/evaluator/ContainerExpressions.h"
#include "stlview/evaluator/ElementReserve.h"

namespace qm::stlview {

CVectorEvaluator::~CVectorEvaluator() {
    Stop();
}

bool CVectorEvaluator::Prepare() {
    if (Walking()) {
        return false;
    }
    const std::string& n = Name();
    std::string firstText = EvaluateText(expr::VectorFirst(n));
    if (firstText.empty()) {
        return false;
    }
    // Addresses are 64-bit; differences are taken as unsigned and then read
    // as signed, so any two addresses subtract without overflow.
    auto address = [](const std::string& text) {
        return static_cast<std::uint64_t>(ParseNumber(text, 16));
    };
    std::uint64_t first = address(firstText);
    std::uint64_t last = address(EvaluateText(expr::VectorLast(n)));
    std::uint64_t second = address(EvaluateText(expr::VectorSecond(n)));
    // With _First 0x1000, _Last 0x1028 and the second element at 0x1004, span is 40 and step is 4,
    // which gives 10 elements.
    auto span = static_cast<std::int64_t>(last - first);
    auto step = static_cast<std::int64_t>(second - first);
    if (step <= 0) {
        return false;  // not pointers, or a zero-sized element: no size to divide out
    }
    std::int64_t size = span / step;
    // Element indexes are int from here on, so a count above INT_MAX is refused, as is a _Last
    // that lies before _First.
    if (size < 0 || size > INT_MAX) {
        return false;
    }
    SetSize(size);
    std::lock_guard guard(Lock());
    results_.clear();
    return true;
}

void CVectorEvaluator::ClearResults(int count) {
    results_.clear();
    results_.reserve(ReserveFor(count));
}

bool CVectorEvaluator::Walk(std::stop_token stop) {
    const std::string& n = WalkName();
    int failed = 0;
    for (int i = From(); i < To() && failed < kMaxFailedReads; ++i) {
        if (stop.stop_requested()) {
            return false;
        }
        std::string text = EvaluateText(expr::VectorElement(n, i));
        // Counts failures in a row: one readable element sets it back to 0, and kMaxFailedReads
        // empty texts in succession end the walk. Empty texts are stored too, so later elements
        // keep their positions.
        failed = text.empty() ? failed + 1 : 0;
        std::lock_guard guard(Lock());
        results_.push_back(std::move(text));
        PostProgress(i);
    }
    std::lock_guard guard(Lock());
    SetCount(static_cast<int>(results_.size()));
    return true;
}

void CVectorEvaluator::ResetResults() {
    std::lock_guard guard(Lock());
    results_.clear();
    PostProgress(From());
}

std::string CVectorEvaluator::GetValue(int i) {
    std::lock_guard guard(Lock());
    return i >= 0 && static_cast<std::size_t>(i) < results_.size() ? results_[i] : std::string();
}

std::string CVectorEvaluator::GetSecond(int) {
    return {};
}

}  // namespace qm::stlview
