#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::host::standin {

// A chain of member accesses: a base (a name or a parenthesised expression
// that is not a chain itself and has no side effects) and its "->name" /
// ".name" steps, with redundant parentheses around inner chains dropped.
// Evaluating a chain reads memory and changes nothing.
struct GdbChain {
    std::string base;
    std::vector<std::string> steps;

    static std::optional<GdbChain> Parse(std::string_view expression);
};

// `text` without the parentheses that enclose all of it ("((a)->b)" is
// "(a)->b"; "(a)->b(c)" stays as it is).
std::string_view Unparenthesised(std::string_view text);

// The position of the "=" of an assignment "a=b" (not "a==b", "a<=b", ...),
// or npos.
std::size_t AssignmentAt(std::string_view expression);

}  // namespace qm::host::standin
