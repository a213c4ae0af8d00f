#pragma once

#include <string>
#include <vector>

namespace qm::options {

// The Keywords page's entries: keyword i belongs with description i.
struct KeywordList {
    std::vector<std::string> keywords;
    std::vector<std::string> descriptions;

    // Pairs by position: a keyword without a description gets an empty one,
    // a description without a keyword goes.
    void Pair();
    // Sorts the entries by keyword, byte by byte; of entries with the same
    // keyword the first one stays.
    void Rebuild();
    // The position of another entry than `except` with `keyword`, or -1.
    int FindOther(const std::string& keyword, int except) const;
    void Erase(int index);
    int Size() const { return static_cast<int>(keywords.size()); }
};

}  // namespace qm::options
