/*
 * Finds a keyword in a range of bytes by jumping with memchr to its least common byte and
 * comparing the whole keyword there. The constructor picks that byte once, by Commonness, and Find
 * uses its offset rare_ for each search.
 */
#include "engine/KeywordSearcher.h"

#include <cstring>

namespace qm::engine {

// Only the order of the scores matters: a lower one means fewer expected false hits.
int KeywordSearcher::Commonness(unsigned char c) {
    if (c == ' ') {
        return 100;
    }
    if (c >= 'a' && c <= 'z') {
        return 60;
    }
    if (c == '\t' || c == '\n' || c == '(' || c == ')' || c == ';' || c == ',' || c == '_' ||
        c == '=' || c == '*' || c == '.') {
        return 50;
    }
    if (c == '/' || c == ':' || (c >= '0' && c <= '9')) {
        return 30;
    }
    if (c >= 'A' && c <= 'Z') {
        return 20;
    }
    return 10;
}

KeywordSearcher::KeywordSearcher(std::string_view keyword) : keyword_(keyword) {
    for (std::size_t i = 1; i < keyword_.size(); ++i) {
        if (Commonness(static_cast<unsigned char>(keyword_[i])) <
            Commonness(static_cast<unsigned char>(keyword_[rare_]))) {
            rare_ = i;
        }
    }
}

std::size_t KeywordSearcher::Find(std::string_view text, std::size_t from, std::size_t to) const {
    const std::size_t size = keyword_.size();
    if (from > to || to - from < size || size == 0) {
        // An empty keyword matches at `from`. `to` is exclusive and must not exceed the text's
        // size.
        return size == 0 && from <= to ? from : std::string_view::npos;
    }
    const char* data = text.data();
    const char rareByte = keyword_[rare_];
    // Hits of the rare byte at p mean a candidate start at p - rare_.
    std::size_t scan = from + rare_;
    const std::size_t lastStart = to - size;
    while (scan <= lastStart + rare_) {
        const void* hit = std::memchr(data + scan, rareByte, lastStart + rare_ + 1 - scan);
        if (hit == nullptr) {
            return std::string_view::npos;
        }
        const std::size_t start =
            static_cast<std::size_t>(static_cast<const char*>(hit) - data) - rare_;
        // Short keywords ("// ") are compared inline: a call per hit costs
        // more than the compare.
        const char* at = data + start;
        bool equal = true;
        if (size <= 8) {
            for (std::size_t i = 0; i < size; ++i) {
                if (at[i] != keyword_[i]) {
                    equal = false;
                    break;
                }
            }
        } else {
            equal = std::memcmp(at, keyword_.data(), size) == 0;
        }
        if (equal) {
            return start;
        }
        scan = start + rare_ + 1;
    }
    return std::string_view::npos;
}

}  // namespace qm::engine
