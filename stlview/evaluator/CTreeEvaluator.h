#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stlview/evaluator/CContainerEvaluator.h"

namespace qm::stlview {

// std::map, multimap, set and multiset: a red-black tree with a header
// node whose _Left is the leftmost node and a shared nil node. The walk
// goes in order through Successor, entirely by debugger expressions, and
// parks long paths in the leftmost node's _Left (which otherwise is nil).
class CTreeEvaluator : public CContainerEvaluator {
public:
    using CContainerEvaluator::CContainerEvaluator;
    ~CTreeEvaluator() override;

    bool Prepare() override;
    std::string GetValue(int i) override;
    std::string GetSecond(int i) override;
    // 0 multimap, 1 map, 2 set, 3 multiset.
    int GetKindCode() const override;
    void ResetResults() override;

protected:
    bool Walk(std::stop_token stop) override;
    void ClearResults(int count) override;

private:
    // A node's path and, where the walk has read it, the debugger's text
    // of its address.
    struct Node {
        std::string path;
        std::string text;
    };
    // Nothing when the tree is corrupt: a descent or a climb longer than
    // the tree can be high.
    std::optional<Node> Successor(Node g, const std::stop_token& stop);
    std::optional<Node> Leftmost(Node g, const std::stop_token& stop);
    int MaxSteps() const;
    std::string Rebase(const std::string& path);
    bool IsNil(const std::string& pointerText) const;
    void Restore();

    bool multi_ = false;
    bool set_ = false;
    // Guarded by Lock().
    std::vector<std::pair<std::string, std::string>> results_;
    // Touched by the worker during a walk, by Stop after it.
    std::string nilText_;
    std::int64_t nilValue_ = 0;
    bool parked_ = false;
};

}  // namespace qm::stlview
