#pragma once

#include <string>

// The debugger expressions of the container walks, built from the variable
// name N. Every use of N but the bare "*N" probe is parenthesised, so N may
// be any expression the debugger accepts.
namespace qm::stlview::expr {

// A path longer than this is shortened by parking a node pointer.
inline constexpr std::size_t kPathLimit = 64;

std::string Paren(const std::string& text);

std::string ListSize(const std::string& n);
std::string ListHead(const std::string& n);
std::string ListFirstNode(const std::string& n);
std::string ListPark(const std::string& n, const std::string& node);

std::string TreeSize(const std::string& n);
std::string TreeMulti(const std::string& n);
std::string TreeHeader(const std::string& n);
std::string TreeLeftmost(const std::string& n);
std::string TreeLeftmostSecond(const std::string& n);
std::string TreeNil(const std::string& n);
std::string TreeLeftmostLeft(const std::string& n);
std::string TreePark(const std::string& n, const std::string& node);

std::string VectorFirst(const std::string& n);
std::string VectorLast(const std::string& n);
std::string VectorSecond(const std::string& n);
std::string VectorElement(const std::string& n, int index);

// `pattern` holds one %s for N and one %d for the character offset.
std::string FormatReadPattern(const std::string& pattern, const std::string& n, long long offset);

}  // namespace qm::stlview::expr
