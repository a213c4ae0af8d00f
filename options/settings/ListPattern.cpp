/*
 * Builds numbered keys from a pattern with %d and reads the number back out of such a key.
 * FormatListKey writes the number in decimal, while MatchListKey scans in the manner of sscanf, so
 * it also accepts blanks and a sign before the digits.
 */
#include "options/settings/ListPattern.h"

#include <climits>

#include "platform/text/Ascii.h"

namespace qm::options {
namespace {
using platform::IsAsciiSpace;
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

std::string FormatListKey(std::string_view pattern, int number) {
    std::string key;
    bool done = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A % at the very end, or before another character, is copied as it stands.
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == '%') {
                key.push_back('%');
                ++i;
                continue;
            }
            // Only the first %d is replaced: "%d-%d" with 7 gives "7-%d".
            if (pattern[i + 1] == 'd' && !done) {
                key += std::to_string(number);
                done = true;
                ++i;
                continue;
            }
        }
        key.push_back(pattern[i]);
    }
    return key;
}

bool MatchListKey(std::string_view pattern, std::string_view key, int& number) {
    std::size_t k = 0;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        char c = pattern[p];
        // A blank in the pattern matches any run of blanks in the key, even none.
        if (IsAsciiSpace(c)) {
            while (k < key.size() && IsAsciiSpace(key[k])) {
                ++k;
            }
            continue;
        }
        if (c == '%' && p + 1 < pattern.size() && pattern[p + 1] == '%') {
            if (k >= key.size() || key[k] != '%') {
                return false;
            }
            ++k;
            ++p;
            continue;
        }
        if (c == '%' && p + 1 < pattern.size() && pattern[p + 1] == 'd') {
            while (k < key.size() && IsAsciiSpace(key[k])) {
                ++k;
            }
            bool negative = false;
            if (k < key.size() && (key[k] == '+' || key[k] == '-')) {
                negative = key[k] == '-';
                ++k;
            }
            if (k >= key.size() || !IsDigit(key[k])) {
                return false;
            }
            long long value = 0;
            while (k < key.size() && IsDigit(key[k])) {
                value = value * 10 + (key[k] - '0');
                // The limit is one above INT_MAX so that, negated, it is exactly INT_MIN; a
                // positive value at the limit is brought down to INT_MAX below.
                if (value > static_cast<long long>(INT_MAX) + 1) {
                    value = static_cast<long long>(INT_MAX) + 1;  // saturate, never overflow
                }
                ++k;
            }
            value = negative ? -value : value;
            number = value > INT_MAX ? INT_MAX : static_cast<int>(value);
            // Matching ends at the number, so "Item%d" accepts "Item12abc" and gives 12. On a
            // false return number is untouched.
            return true;
        }
        if (k >= key.size() || key[k] != c) {
            return false;
        }
        ++k;
    }
    return false;  // the pattern has no %d
}

}  // namespace qm::options
