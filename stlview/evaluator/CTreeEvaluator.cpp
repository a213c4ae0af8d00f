/*
 * Walks a binary search tree of the debugged program in order, holding the current node as an
 * expression, not an address. Prepare finds the size and whether the tree is a set or a multi
 * container; Walk reads each node's texts and asks Successor for the next path. Paths that grow
 * too long are shortened by Rebase, which writes into the debuggee, so Restore has to put the old
 * pointer back after the walk or after a stop.
 */
#include "stlview/evaluator/CTreeEvaluator.h"

#include <climits>
#include <mutex>

#include "stlview/evaluator/ContainerExpressions.h"
#include "stlview/evaluator/ElementReserve.h"

namespace qm::stlview {

using expr::Paren;

CTreeEvaluator::~CTreeEvaluator() {
    Stop();
}

bool CTreeEvaluator::Prepare() {
    if (Walking()) {
        return false;
    }
    const std::string& n = Name();
    std::string sizeText = EvaluateText(expr::TreeSize(n));
    if (sizeText.empty()) {
        return false;
    }
    ReadRadix();
    auto size = ParseNumber(sizeText, Radix());
    if (size < 0) {
        return false;
    }
    SetSize(size);
    multi_ = ParseNumber(EvaluateText(expr::TreeMulti(n)), Radix()) > 0;
    // Elements without a readable second member mark the tree as a set, and Walk then reads _Value
    // whole.
    set_ = EvaluateText(expr::TreeLeftmostSecond(n)).empty();
    std::lock_guard guard(Lock());
    results_.clear();
    return true;
}

// Start calls this with the lock already held.
void CTreeEvaluator::ClearResults(int count) {
    results_.clear();
    results_.reserve(ReserveFor(count));
}

// Leaves a small margin over the size without overflowing: size 5 gives 7, so a climb or descent
// gives up after eight passes.
int CTreeEvaluator::MaxSteps() const {
    return GetSize() < INT_MAX - 2 ? GetSize() + 2 : INT_MAX;
}

int CTreeEvaluator::GetKindCode() const {
    if (set_) {
        return multi_ ? 3 : 2;
    }
    return multi_ ? 0 : 1;
}

// Compares addresses as numbers, so text after the hex digits does not matter. Empty text reads as
// 0, which is why callers that loop also test for it.
bool CTreeEvaluator::IsNil(const std::string& pointerText) const {
    return ParseNumber(pointerText, 16) == nilValue_;
}

bool CTreeEvaluator::Walk(std::stop_token stop) {
    const std::string& n = WalkName();
    // Must be read before any Rebase: the fallback reads the same field that Rebase overwrites,
    // and Restore writes this text back.
    nilText_ = EvaluateText(expr::TreeNil(n));
    if (nilText_.empty()) {
        nilText_ = EvaluateText(expr::TreeLeftmostLeft(n));
    }
    nilValue_ = ParseNumber(nilText_, 16);
    std::string node = expr::TreeLeftmost(n);
    int failed = 0;
    for (int i = 0; i < To(); ++i) {
        if (stop.stop_requested()) {
            return false;
        }
        if (i >= From()) {
            std::lock_guard guard(Lock());
            std::string first;
            std::string second;
            if (set_) {
                first = EvaluateText(Paren(node) + "->_Value");
            } else {
                second = EvaluateText(Paren(node) + "->_Value.second");
                first = EvaluateText(Paren(node) + "->_Value.first");
            }
            // Only the first text counts as a failure, since for a set the second is always empty.
            failed = first.empty() ? failed + 1 : 0;
            results_.emplace_back(std::move(first), std::move(second));
            PostProgress(i);
            if (failed >= kMaxFailedReads) {
                break;
            }
        }
        auto next = Successor(node, stop);
        if (!next) {
            break;  // corrupt: what was read so far is the result
        }
        node = std::move(*next);
        if (node.size() > expr::kPathLimit) {
            node = Rebase(node);
        }
    }
    // A stop makes Successor return early with a path that may not be the next node. Leaving here
    // skips the count and lets ResetResults do the restoring once Stop has joined the thread.
    if (stop.stop_requested()) {
        return false;
    }
    Restore();
    std::lock_guard guard(Lock());
    SetCount(static_cast<int>(results_.size()));
    return true;
}

// A pointer that cannot be read (empty text) ends a descent or a climb:
// with a nil node that is not at address 0, reading it as 0 would go on
// for ever once the debugger stops answering.
std::optional<std::string> CTreeEvaluator::Successor(std::string g, const std::stop_token& stop) {
    // With root 20 and children 10 and 30: 10 has no right child and is not its parent's right
    // child, so 20 follows. 20 has a right child, so the leftmost node below it, 30, follows. 30
    // climbs past 20 and ends at the header.
    std::string right = Paren(g) + "->_Right";
    if (!IsNil(EvaluateText(right))) {
        return Leftmost(right, stop);
    }
    std::string f;
    for (int steps = 0; !stop.stop_requested(); ++steps) {
        if (steps > MaxSteps()) {
            return std::nullopt;
        }
        f = Paren(g) + "->_Parent";
        std::string e = Paren(f) + "->_Right";
        std::string gText = EvaluateText(g);
        std::string eText = EvaluateText(e);
        if (gText != eText || gText.empty()) {
            break;
        }
        // Replacing g right after this matters, since its path may run through the field that
        // Rebase has just overwritten.
        if (f.size() > expr::kPathLimit) {
            f = Rebase(f);
        }
        g = f;
    }
    // Right at the header node, which the rightmost node climbs up to.
    if (EvaluateText(Paren(g) + "->_Right") != EvaluateText(f)) {
        g = f;
    }
    return g;
}

// Called only for a right child, so in an intact tree it never meets the tree's leftmost node,
// whose _Left may hold a parked address instead of nil.
std::optional<std::string> CTreeEvaluator::Leftmost(std::string g, const std::stop_token& stop) {
    for (int steps = 0; !stop.stop_requested(); ++steps) {
        if (steps > MaxSteps()) {
            return std::nullopt;
        }
        std::string l = Paren(g) + "->_Left";
        std::string text = EvaluateText(l);
        if (IsNil(text) || text.empty()) {
            return g;
        }
        if (l.size() > expr::kPathLimit) {
            l = Rebase(l);
        }
        g = l;
    }
    return g;
}

std::string CTreeEvaluator::Rebase(const std::string& path) {
    const std::string& n = WalkName();
    // Evaluated before parking, as the path may itself begin at the parking field.
    std::string node = EvaluateText(path);
    EvaluateText(expr::TreePark(n, node));
    parked_ = true;
    return expr::TreeLeftmostLeft(n);
}

// The flag keeps the debuggee unwritten when nothing was parked, and makes a second call after a
// finished walk do nothing.
void CTreeEvaluator::Restore() {
    if (parked_) {
        EvaluateText(expr::TreePark(WalkName(), nilText_));
        parked_ = false;
    }
}

void CTreeEvaluator::ResetResults() {
    std::lock_guard guard(Lock());
    results_.clear();
    Restore();
    PostProgress(From());
}

// Index 0 is the element at From(), not the first of the tree.
std::string CTreeEvaluator::GetValue(int i) {
    std::lock_guard guard(Lock());
    return i >= 0 && static_cast<std::size_t>(i) < results_.size() ? results_[i].first
                                                                   : std::string();
}

std::string CTreeEvaluator::GetSecond(int i) {
    std::lock_guard guard(Lock());
    return i >= 0 && static_cast<std::size_t>(i) < results_.size() ? results_[i].second
                                                                   : std::string();
}

}  // namespace qm::stlview
