/*
 * Holds a set of byte values as 256 bits in four 64-bit words, so that union, inversion and
 * counting work on whole words. The upper two bits of a byte choose the word and the lower six the
 * bit.
 */
#pragma once

#include <bit>
#include <cstdint>

namespace qm::stlview {

// A set of byte values.
class ByteSet {
public:
    // 'A' is 65, so it is bit 1 of word 1.
    bool Has(unsigned char c) const { return ((words_[c >> 6] >> (c & 63)) & 1) != 0; }
    // The one must be 64 bits wide, because the shift goes up to 63.
    void Add(unsigned char c) { words_[c >> 6] |= std::uint64_t{1} << (c & 63); }
    void AddAll() {
        for (auto& word : words_) {
            word = ~std::uint64_t{0};
        }
    }
    void Invert() {
        for (auto& word : words_) {
            word = ~word;
        }
    }
    ByteSet& operator|=(const ByteSet& other) {
        for (int i = 0; i < 4; ++i) {
            words_[i] |= other.words_[i];
        }
        return *this;
    }
    int Count() const {
        int count = 0;
        for (auto word : words_) {
            count += std::popcount(word);
        }
        return count;
    }
    // The smallest member; only meaningful when the set is not empty.
    unsigned char First() const {
        // Words are visited in ascending order, so the lowest set bit of the first non-zero word
        // is the minimum.
        for (int i = 0; i < 4; ++i) {
            if (words_[i] != 0) {
                return static_cast<unsigned char>(i * 64 + std::countr_zero(words_[i]));
            }
        }
        return 0;
    }

private:
    std::uint64_t words_[4] = {0, 0, 0, 0};
};

}  // namespace qm::stlview
