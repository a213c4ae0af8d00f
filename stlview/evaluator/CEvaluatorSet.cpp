/*
 * Builds one evaluator per container family and hands it out by type-list index. The constructor
 * fills a slot array and then gives each evaluator the same UI service; GetEvaluator turns an
 * index into a slot through a fixed table. The set keeps ownership, so a returned pointer is valid
 * only while the set lives.
 */
#include "stlview/evaluator/CEvaluatorSet.h"

#include "stlview/evaluator/CListEvaluator.h"
#include "stlview/evaluator/CTreeEvaluator.h"
#include "stlview/evaluator/CVectorEvaluator.h"
#include "stlview/evaluator/TextEvaluators.h"

namespace qm::stlview {

namespace {
// The values index evaluators_, and the constructor must fill each slot, since its loop and
// GetEvaluator dereference the entries unchecked.
enum Slot { kTree, kList, kVector, kWide, kAtlBstr, kMfcString, kStdString, kBstrT, kChar };
// Type list index to slot.
constexpr int kSlotOfKind[12] = {kStdString, kVector,    kTree,    kTree, kTree,  kTree,
                                 kList,      kMfcString, kAtlBstr, kWide, kBstrT, kChar};
}  // namespace

CEvaluatorSet::CEvaluatorSet(std::shared_ptr<host::IDebugger> debugger,
                             std::shared_ptr<IUiService> ui)
    : debugger_(std::move(debugger)) {
    evaluators_[kTree] = std::make_unique<CTreeEvaluator>(debugger_);
    evaluators_[kList] = std::make_unique<CListEvaluator>(debugger_);
    evaluators_[kVector] = std::make_unique<CVectorEvaluator>(debugger_);
    evaluators_[kWide] = std::make_unique<CWideTextEvaluator>(debugger_);
    evaluators_[kAtlBstr] = std::make_unique<CAtlBstrEvaluator>(debugger_);
    evaluators_[kMfcString] = std::make_unique<CMfcStringEvaluator>(debugger_);
    evaluators_[kStdString] = std::make_unique<CStdStringEvaluator>(debugger_);
    evaluators_[kBstrT] = std::make_unique<CBstrTEvaluator>(debugger_);
    evaluators_[kChar] = std::make_unique<CCharTextEvaluator>(debugger_);
    for (auto& evaluator : evaluators_) {
        evaluator->SetUiService(ui);
    }
}

CEvaluatorSet::~CEvaluatorSet() {
    for (auto& evaluator : evaluators_) {
        evaluator.reset();  // creation order; each stops its worker first
    }
}

// Indexes 2 to 5 all map to kTree and return the same object, so a name set or a walk started
// through one of them applies to all four.
CContainerEvaluator* CEvaluatorSet::GetEvaluator(int kind) const {
    if (kind < 0 || kind >= 12) {
        return nullptr;
    }
    return evaluators_[static_cast<std::size_t>(kSlotOfKind[kind])].get();
}

}  // namespace qm::stlview
