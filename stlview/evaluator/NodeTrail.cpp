#include "stlview/evaluator/NodeTrail.h"

#include <functional>

#include "stlview/evaluator/CContainerEvaluator.h"

namespace qm::stlview {

namespace {
// A debugger that prints pointers in another form still has one text per
// node: its hash stands in for the address.
std::uint64_t Key(const std::string& pointerText) {
    if (pointerText.rfind("0x", 0) == 0) {
        return static_cast<std::uint64_t>(CContainerEvaluator::ParseNumber(pointerText, 16));
    }
    return std::hash<std::string>{}(pointerText) | 1;  // never the null key
}
}  // namespace

NodeTrail::NodeTrail(const std::string& endText) {
    if (!endText.empty()) {
        end_ = Key(endText);
    }
}

bool NodeTrail::Visit(const std::string& pointerText) {
    if (pointerText.empty()) {
        return false;
    }
    const std::uint64_t key = Key(pointerText);
    if (key == 0 || key == end_) {
        return false;
    }
    return seen_.insert(key).second;
}

}  // namespace qm::stlview
