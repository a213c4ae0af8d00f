/*
 * Keeps keywords and descriptions in step as two parallel vectors, which Pair evens out, Rebuild
 * sorts and Erase shortens at the same position.
 */
#include "options/pages/KeywordList.h"

#include <map>

namespace qm::options {

void KeywordList::Pair() {
    descriptions.resize(keywords.size());
}

void KeywordList::Rebuild() {
    // The loop below reads descriptions[i] for each keyword, so the lengths must agree first.
    Pair();
    // std::string orders its characters as unsigned bytes.
    std::map<std::string, std::string> sorted;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        // An existing key is left alone: b, a, b with 1, 2, 3 becomes a with 2, b with 1.
        sorted.try_emplace(keywords[i], descriptions[i]);
    }
    keywords.clear();
    descriptions.clear();
    for (auto& [keyword, description] : sorted) {
        keywords.push_back(keyword);
        descriptions.push_back(description);
    }
}

int KeywordList::FindOther(const std::string& keyword, int except) const {
    for (int i = 0; i < Size(); ++i) {
        if (i != except && keywords[static_cast<std::size_t>(i)] == keyword) {
            return i;
        }
    }
    return -1;
}

void KeywordList::Erase(int index) {
    if (index < 0 || index >= Size()) {
        return;
    }
    keywords.erase(keywords.begin() + index);
    if (index < static_cast<int>(descriptions.size())) {
        descriptions.erase(descriptions.begin() + index);
    }
}

}  // namespace qm::options
