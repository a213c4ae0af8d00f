#pragma once

#include <cstddef>
#include <string_view>

namespace qm::engine {

// Finds one keyword in text fast: memchr for the keyword's rarest byte (by
// how often bytes occur in source code), then a compare of the whole
// keyword around each hit. Far quicker than a general substring search for
// the short keywords people configure.
class KeywordSearcher {
public:
    explicit KeywordSearcher(std::string_view keyword);

    // A rough rank of how common a byte is in C/C++ source: lower is rarer.
    static int Commonness(unsigned char c);

    // The first occurrence starting in [from, to) and ending by `to`, or npos.
    std::size_t Find(std::string_view text, std::size_t from, std::size_t to) const;

private:
    std::string_view keyword_;
    std::size_t rare_ = 0;  // index of the byte memchr looks for
};

}  // namespace qm::engine
