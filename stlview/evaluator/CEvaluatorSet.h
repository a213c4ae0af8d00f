#pragma once

#include <array>
#include <memory>

#include "host/api/IDebugger.h"
#include "stlview/evaluator/CContainerEvaluator.h"
#include "stlview/evaluator/IUiService.h"

namespace qm::stlview {

// The nine evaluators of one viewer dialog, reached by the index of the
// viewer's type list (0 "std::string" ... 11 "char *").
class CEvaluatorSet {
public:
    explicit CEvaluatorSet(std::shared_ptr<host::IDebugger> debugger,
                           std::shared_ptr<IUiService> ui = nullptr);
    ~CEvaluatorSet();
    CEvaluatorSet(const CEvaluatorSet&) = delete;
    CEvaluatorSet& operator=(const CEvaluatorSet&) = delete;

    // None for an index outside 0..11.
    CContainerEvaluator* GetEvaluator(int kind) const;

private:
    std::shared_ptr<host::IDebugger> debugger_;
    // In creation order: tree, list, vector, "BSTR/WCHAR *", CComBSTR,
    // CString, std::string, _bstr_t, "char *".
    std::array<std::unique_ptr<CContainerEvaluator>, 9> evaluators_;
};

}  // namespace qm::stlview
