#pragma once

#include <string>
#include <vector>

#include "stlview/evaluator/CContainerEvaluator.h"

namespace qm::stlview {

// std::vector: three pointers. The size is the distance from _First to
// _Last over the element size as the debugger computes it; element i is
// "*((N)._First+i)".
class CVectorEvaluator : public CContainerEvaluator {
public:
    using CContainerEvaluator::CContainerEvaluator;
    ~CVectorEvaluator() override;

    bool Prepare() override;
    std::string GetValue(int i) override;
    std::string GetSecond(int i) override;
    int GetKindCode() const override { return 6; }
    void ResetResults() override;

protected:
    bool Walk(std::stop_token stop) override;
    void ClearResults(int count) override;

private:
    // Guarded by Lock().
    std::vector<std::string> results_;
};

}  // namespace qm::stlview
