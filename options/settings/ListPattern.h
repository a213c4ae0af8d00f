#pragma once

#include <string>
#include <string_view>

// List keys are made from a printf pattern with one %d ("search\search%d")
// and recognised the way scanf reads them with that pattern.
namespace qm::options {

// The pattern with its %d replaced by `number` (and %% by %).
std::string FormatListKey(std::string_view pattern, int number);

// True when `key`, read with `pattern` as a scanf format, converts exactly
// one number: the pattern's text before %d matches (white space in the
// pattern matches any run of white space, even none), then an optionally
// signed decimal number follows; what comes after it is not looked at.
bool MatchListKey(std::string_view pattern, std::string_view key, int& number);

}  // namespace qm::options
