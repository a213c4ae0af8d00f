#include "stlview/evaluator/ContainerExpressions.h"

namespace qm::stlview::expr {

std::string Paren(const std::string& text) {
    return "(" + text + ")";
}

std::string ListSize(const std::string& n) {
    return Paren(n) + "._Size";
}
std::string ListHead(const std::string& n) {
    return Paren(n) + "._Head";
}
std::string ListFirstNode(const std::string& n) {
    return Paren(n) + "._Head->_Next";
}
// Yields an assignment: for "l" and a node text X it is "(l)._Head->_Next=X", so evaluating it
// writes to the debuggee's list.
std::string ListPark(const std::string& n, const std::string& node) {
    return ListFirstNode(n) + "=" + node;
}

std::string TreeSize(const std::string& n) {
    return Paren(n) + "._Tr._Size";
}
std::string TreeMulti(const std::string& n) {
    return Paren(n) + "._Tr._Multi";
}
std::string TreeHeader(const std::string& n) {
    return Paren(n) + "._Tr._Head";
}
std::string TreeLeftmost(const std::string& n) {
    return Paren(n) + "._Tr._Head->_Left";
}
std::string TreeLeftmostSecond(const std::string& n) {
    return TreeLeftmost(n) + "->_Value.second";
}
std::string TreeNil(const std::string& n) {
    return Paren(n) + "._Tr._Nil";
}
std::string TreeLeftmostLeft(const std::string& n) {
    return TreeLeftmost(n) + "->_Left";
}
std::string TreePark(const std::string& n, const std::string& node) {
    return TreeLeftmostLeft(n) + "=" + node;
}

std::string VectorFirst(const std::string& n) {
    return Paren(n) + "._First";
}
std::string VectorLast(const std::string& n) {
    return Paren(n) + "._Last";
}
// The +1 is pointer arithmetic and moves by one whole element, so the distance from VectorFirst is
// the element size in bytes.
std::string VectorSecond(const std::string& n) {
    return Paren(VectorFirst(n)) + "+1";
}
std::string VectorElement(const std::string& n, int index) {
    return "*(" + VectorFirst(n) + "+" + std::to_string(index) + ")";
}

// Substitutes without a fixed buffer, so no name is ever cut short.
std::string FormatReadPattern(const std::string& pattern, const std::string& n, long long offset) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Inserted text is not scanned again, so a % inside the name stays as it is. The pattern
        // "((%s)+%d),su" with "p" and 200 becomes "((p)+200),su"; a % before another character, or
        // at the end, is copied.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            out += n;
            ++i;
        } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
            out += std::to_string(offset);
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

}  // namespace qm::stlview::expr
