/*
 * Tells the shared text evaluator, for each string kind, how to find the length and which pattern
 * reads characters from an offset. The kinds with a stored length pass an expression for it; the
 * others are measured up to their terminator.
 */
#include "stlview/evaluator/TextEvaluators.h"

#include "stlview/evaluator/ContainerExpressions.h"

namespace qm::stlview {

using expr::Paren;

bool CStdStringEvaluator::Prepare() {
    return PrepareStoredLength(Paren(Name()) + "._Len", "(char *)((%s)._Ptr+%d),s", false);
}

bool CMfcStringEvaluator::Prepare() {
    return PrepareStoredLength("*((int*)((" + Name() + ").m_pchData)-2)",
                               "(char *)((%s).m_pchData+%d),s", false);
}

bool CAtlBstrEvaluator::Prepare() {
    // The cast binds before the -1, so it steps back one int. The division turns bytes into wide
    // characters: a count of 10 means 5.
    return PrepareStoredLength("*((int *)(" + Name() + ").m_str-1)/2", "((%s).m_str+%d),su", true);
}

bool CBstrTEvaluator::Prepare() {
    return PrepareStoredLength("*((int*)((" + Name() + ").m_Data->m_wstr)-1)/2",
                               "((%s).m_Data->m_wstr+%d),su", true);
}

bool CWideTextEvaluator::Prepare() {
    return PrepareTerminated(1, "((%s)+%d),su", true);
}

bool CCharTextEvaluator::Prepare() {
    return PrepareTerminated(2, "(char *)((%s)+%d),s", false);
}

}  // namespace qm::stlview
