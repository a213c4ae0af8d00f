/*
 * Decides from the text of an update file whether a newer version exists. DecideUpdate scans the
 * text for a release first and then for a beta, and compares the numbers found with the caller's
 * own version. The scan works on views and positions, so nothing is copied or allocated.
 */
#include "options/update/UpdateVersion.h"

#include <algorithm>
#include <climits>

namespace qm::options {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void SkipSpace(std::string_view text, std::size_t& at) {
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
}

// One "%d": false (and `at` unchanged) when no digit follows.
bool ReadNumber(std::string_view text, std::size_t& at, int& number) {
    // Works on a copy of the position, so white space or a sign without a digit after it consumes
    // nothing.
    std::size_t i = at;
    SkipSpace(text, i);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9') {
        return false;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capping at INT_MAX + 1 in each step keeps long digit runs from overflowing, yet leaves
        // room for INT_MIN once negated.
        value = std::min(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    value = negative ? -value : value;
    number = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    at = i;
    return true;
}

}  // namespace

ScannedVersion ScanVersion(std::string_view text, std::string_view word) {
    // The body is read as C text: it ends at its first NUL.
    text = text.substr(0, text.find('\0'));
    ScannedVersion scanned;
    if (!text.starts_with(word)) {
        return scanned;
    }
    std::size_t at = word.size();
    SkipSpace(text, at);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != '.') {
                break;
            }
            ++at;
        }
        // A dot with no number after it ends the scan: "version 1.2." gives count 2 and 1.2.0.0.
        if (!ReadNumber(text, at, scanned.numbers[static_cast<std::size_t>(i)])) {
            break;
        }
        scanned.count = i + 1;
    }
    return scanned;
}

bool IsNewer(const Version& candidate, const Version& own) {
    // Own comes first because the test is "own less than candidate"; equal versions are not newer.
    return std::lexicographical_compare(own.begin(), own.end(), candidate.begin(), candidate.end());
}

UpdateOutcome DecideUpdate(std::string_view text, const Version& own) {
    ScannedVersion release = ScanVersion(text, "version");
    if (release.count == 4 && IsNewer(release.numbers, own)) {
        return UpdateOutcome::kNewRelease;
    }
    if (IsNewer(ScanVersion(text, "beta").numbers, own)) {
        return UpdateOutcome::kNewBeta;
    }
    return UpdateOutcome::kLatestVersion;
}

}  // namespace qm::options
