#include "stlview/evaluator/CListEvaluator.h"

#include <mutex>

#include "stlview/evaluator/ContainerExpressions.h"
#include "stlview/evaluator/ElementReserve.h"
#include "stlview/evaluator/NodeTrail.h"

namespace qm::stlview {

CListEvaluator::~CListEvaluator() {
    Stop();
}

bool CListEvaluator::Prepare() {
    if (Walking()) {
        return false;
    }
    std::string sizeText = EvaluateText(expr::ListSize(Name()));
    if (sizeText.empty()) {
        return false;
    }
    // The radix must be current before parsing: "0x10" gives 16 in radix 16 but 0 in radix 10.
    ReadRadix();
    auto size = ParseNumber(sizeText, Radix());
    if (size < 0) {
        return false;  // not a list, or one that was never constructed
    }
    SetSize(size);
    std::lock_guard guard(Lock());
    results_.clear();
    return true;
}

void CListEvaluator::ClearResults(int count) {
    results_.clear();
    results_.reserve(ReserveFor(count));
}

bool CListEvaluator::Walk(std::stop_token stop) {
    const std::string& n = WalkName();
    savedFirstNode_ = EvaluateText(expr::ListFirstNode(n));
    // A list whose size is garbage ends where it comes back to its head, at
    // a null or unreadable link, or where a node comes round again.
    const std::string head = EvaluateText(expr::ListHead(n));
    NodeTrail trail(head);
    std::string path = expr::ListHead(n);
    int failed = 0;
    bool lastFailed = false;
    for (int i = 0; i < To(); ++i) {
        if (stop.stop_requested()) {
            return false;  // Stop puts back what is parked
        }
        path += "->_Next";
        const std::string node = EvaluateText(path);
        if (node.empty() && lastFailed) {
            // The node before could not be read at all: no element of the list.
            std::lock_guard guard(Lock());
            results_.pop_back();
            break;
        }
        if (!trail.Visit(node)) {
            break;
        }
        lastFailed = false;
        if (i >= From()) {
            std::lock_guard guard(Lock());
            results_.push_back(EvaluateText(path + "->_Value"));
            PostProgress(i);
            lastFailed = results_.back().empty();
            failed = lastFailed ? failed + 1 : 0;
            if (failed >= kMaxFailedReads) {
                break;
            }
        }
        if (path.size() > expr::kPathLimit) {
            Rebase(path);
        }
    }
    Restore();
    std::lock_guard guard(Lock());
    SetCount(static_cast<int>(results_.size()));
    return true;
}

void CListEvaluator::Rebase(std::string& path) {
    const std::string& n = WalkName();
    // Read before parking, because after an earlier Rebase the path itself starts at the pointer
    // about to be overwritten.
    std::string node = EvaluateText(path);
    EvaluateText(expr::ListPark(n, node));
    path = expr::ListFirstNode(n);
    parked_ = true;
}

void CListEvaluator::Restore() {
    if (parked_) {
        EvaluateText(expr::ListPark(WalkName(), savedFirstNode_));
        parked_ = false;
    }
}

void CListEvaluator::ResetResults() {
    std::lock_guard guard(Lock());
    results_.clear();
    Restore();
    PostProgress(From());
}

std::string CListEvaluator::GetValue(int i) {
    std::lock_guard guard(Lock());
    return i >= 0 && static_cast<std::size_t>(i) < results_.size() ? results_[i] : std::string();
}

std::string CListEvaluator::GetSecond(int) {
    return {};
}

}  // namespace qm::stlview
