#include "stlview/evaluator/CTreeEvaluator.h"

#include <algorithm>
#include <bit>
#include <mutex>

#include "stlview/evaluator/ContainerExpressions.h"
#include "stlview/evaluator/ElementReserve.h"
#include "stlview/evaluator/NodeTrail.h"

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

// A red-black tree of n nodes is at most 2 log2(n + 1) high: a longer
// descent or climb is a loop in a corrupt tree.
int CTreeEvaluator::MaxSteps() const {
    const auto nodes = static_cast<std::uint64_t>(std::max(GetSize(), 0)) + 1;
    return 2 * static_cast<int>(std::bit_width(nodes)) + 2;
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
    nilText_ = EvaluateText(expr::TreeNil(n));
    if (nilText_.empty()) {
        nilText_ = EvaluateText(expr::TreeLeftmostLeft(n));
    }
    nilValue_ = ParseNumber(nilText_, 16);
    Node node{expr::TreeLeftmost(n), {}};
    // A tree whose size is garbage ends where the successor climbs back to
    // the header, reaches nil, a null or unreadable link, or a node again
    // (the trail is made at the first successor: a walk of no element, as
    // of an empty tree, reads nothing for it).
    std::optional<NodeTrail> trail;
    int failed = 0;
    bool lastFailed = false;
    for (int i = 0; i < To(); ++i) {
        if (stop.stop_requested()) {
            return false;
        }
        lastFailed = false;
        if (i >= From()) {
            std::lock_guard guard(Lock());
            std::string first;
            std::string second;
            if (set_) {
                first = EvaluateText(Paren(node.path) + "->_Value");
            } else {
                second = EvaluateText(Paren(node.path) + "->_Value.second");
                first = EvaluateText(Paren(node.path) + "->_Value.first");
            }
            lastFailed = first.empty();
            failed = lastFailed ? failed + 1 : 0;
            results_.emplace_back(std::move(first), std::move(second));
            PostProgress(i);
            if (failed >= kMaxFailedReads) {
                break;
            }
        }
        auto next = Successor(std::move(node), stop);
        if (!next) {
            break;  // corrupt: what was read so far is the result
        }
        if (next->text.empty() && lastFailed) {
            // Neither the node's value nor its links could be read: no
            // element of the tree.
            std::lock_guard guard(Lock());
            results_.pop_back();
            break;
        }
        if (!trail) {
            trail.emplace(EvaluateText(expr::TreeHeader(n)));
            trail->Visit(EvaluateText(expr::TreeLeftmost(n)));
        }
        if (IsNil(next->text) || !trail->Visit(next->text)) {
            break;
        }
        node = std::move(*next);
        if (node.path.size() > expr::kPathLimit) {
            node.path = Rebase(node.path);
        }
    }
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
// for ever once the debugger stops answering. The node returned comes with
// its address as the debugger printed it.
std::optional<CTreeEvaluator::Node> CTreeEvaluator::Successor(Node g, const std::stop_token& stop) {
    std::string right = Paren(g.path) + "->_Right";
    std::string rightText = EvaluateText(right);
    if (!IsNil(rightText)) {
        return Leftmost(Node{std::move(right), std::move(rightText)}, stop);
    }
    std::string f;
    for (int steps = 0; !stop.stop_requested(); ++steps) {
        if (steps > MaxSteps()) {
            return std::nullopt;
        }
        f = Paren(g.path) + "->_Parent";
        std::string e = Paren(f) + "->_Right";
        g.text = EvaluateText(g.path);
        std::string eText = EvaluateText(e);
        if (g.text != eText || g.text.empty()) {
            break;
        }
        if (f.size() > expr::kPathLimit) {
            f = Rebase(f);
        }
        g.path = f;
    }
    // Right at the header node, which the rightmost node climbs up to.
    std::string gRight = EvaluateText(Paren(g.path) + "->_Right");
    std::string fText = EvaluateText(f);
    if (gRight != fText) {
        return Node{std::move(f), std::move(fText)};
    }
    return g;
}

std::optional<CTreeEvaluator::Node> CTreeEvaluator::Leftmost(Node g, const std::stop_token& stop) {
    for (int steps = 0; !stop.stop_requested(); ++steps) {
        if (steps > MaxSteps()) {
            return std::nullopt;
        }
        std::string l = Paren(g.path) + "->_Left";
        std::string text = EvaluateText(l);
        if (IsNil(text) || text.empty()) {
            return g;
        }
        if (l.size() > expr::kPathLimit) {
            l = Rebase(l);
        }
        g = Node{std::move(l), std::move(text)};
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
