#pragma once

#include <string>
#include <vector>

#include "stlview/evaluator/CContainerEvaluator.h"

namespace qm::stlview {

// std::list: a circular chain through a sentinel head node. The walk
// follows "->_Next" from the head and, to keep paths short, parks the
// current node in the head's _Next, which it puts back at the end.
class CListEvaluator : public CContainerEvaluator {
public:
    using CContainerEvaluator::CContainerEvaluator;
    ~CListEvaluator() override;

    bool Prepare() override;
    std::string GetValue(int i) override;
    std::string GetSecond(int i) override;
    int GetKindCode() const override { return 5; }
    void ResetResults() override;

protected:
    bool Walk(std::stop_token stop) override;
    void ClearResults(int count) override;

private:
    void Rebase(std::string& path);
    void Restore();

    // Guarded by Lock().
    std::vector<std::string> results_;
    // Touched by the worker during a walk, by Stop after it.
    std::string savedFirstNode_;
    bool parked_ = false;
};

}  // namespace qm::stlview
