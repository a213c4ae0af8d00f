// Input: one byte of options (bit 0: fold case, bit 1: the subject has a
// known length and may hold NUL bytes), the pattern up to the first NUL,
// then the subject. Without a NUL the pattern is its own subject.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "stlview/regex/CRegExpMatcher.h"

using qm::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const unsigned options = data[0];
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t split = input.find('\0');
    const std::string pattern(input.substr(0, split));
    const std::string subject(split == std::string_view::npos ? input : input.substr(split + 1));

    qm::stlview::CRegExpMatcher matcher(pattern.c_str(), (options & 1) != 0 ? 1 : 0);
    if (!matcher.IsCompiled()) {
        Check(!matcher.GetErrorText().empty());
        Check(!matcher.Match(subject.c_str()));
        return 0;
    }
    // Small bounds keep each input fast; the bounds themselves are part of
    // what is exercised.
    qm::stlview::RegExpLimits limits;
    limits.baseSteps = 100000;
    limits.stepsPerByte = 16;
    limits.maxFrames = 4096;
    matcher.SetLimits(limits);

    const bool knownLength = (options & 2) != 0;
    const std::size_t length =
        knownLength ? subject.size() : std::string_view(subject.c_str()).size();
    const bool found =
        knownLength ? matcher.Match(std::string_view(subject)) : matcher.Match(subject.c_str());
    const int start = matcher.MatchStart(0);
    const int matchLength = matcher.MatchLength(0);
    const std::string error = matcher.GetErrorText();
    if (subject.find('\0') == std::string::npos) {
        // Both forms of Match see the same text here and must agree.
        const bool again =
            knownLength ? matcher.Match(subject.c_str()) : matcher.Match(std::string_view(subject));
        Check(again == found && matcher.MatchStart(0) == start &&
              matcher.MatchLength(0) == matchLength && matcher.GetErrorText() == error);
    }
    if (!found) {
        Check(start == -1);
        return 0;
    }
    Check(matcher.GetErrorText().empty());
    for (int n = 0; n < 10; ++n) {
        const int groupStart = matcher.MatchStart(n);
        const int groupLength = matcher.MatchLength(n);
        if (groupStart < 0) {
            Check(n > 0 && groupLength == -1);
            continue;
        }
        Check(groupLength >= 0);
        Check(static_cast<std::size_t>(groupStart) + static_cast<std::size_t>(groupLength) <=
              length);
    }
    return 0;
}
