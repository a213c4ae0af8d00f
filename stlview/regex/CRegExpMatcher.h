#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "stlview/regex/RegExpBacktracker.h"
#include "stlview/regex/RegExpPlan.h"
#include "stlview/regex/RegExpProgram.h"

namespace qm::stlview {

// Finds the first match of a regular expression in a text, for the
// "Regular expression" search of the Find/Copy dialog. Egrep-like syntax:
// literals, ".", classes "[...]" and "[^...]", "^", "$", groups "(...)"
// (at most 9), "|", the quantifiers "*", "+", "?" and the word anchors "\<"
// and "\>". Characters are bytes.
//
// A search is bounded (see RegExpLimits): a pattern that would backtrack
// for ages, or a subject too long for the backtracking memory, makes Match
// return false with an error text instead of hanging or crashing.
class CRegExpMatcher {
public:
    // Compiles `pattern`; with `foldCase` non-zero, letters outside brackets
    // match both cases.
    // On failure IsCompiled() is false and GetErrorText() tells why.
    CRegExpMatcher(const char* pattern, int foldCase);

    bool IsCompiled() const { return !program_.empty(); }

    // Searches the NUL-terminated `text` for the leftmost match.
    bool Match(const char* text);
    // The same for a text of known length; a NUL byte in it is an ordinary
    // character.
    bool Match(std::string_view text);

    // Start of group n (0 is the whole match) as an offset into the text of
    // the last Match, or -1 when the group took no part in the match.
    int MatchStart(int n);
    // Length of group n, or -1 when the group took no part in the match.
    int MatchLength(int n);

    // The last error's message; empty after a successful compile or Match.
    const std::string& GetErrorText() const { return errorText_; }

    // The number of groups (without group 0) set by the last successful Match.
    int GroupsMatched() const { return groupsMatched_; }

    void SetLimits(const RegExpLimits& limits) { limits_ = limits; }

private:
    friend class CRegExpMatcherTestPeer;

    void SetError(int code);
    bool Search();
    void ClearGroups();
    std::size_t NextStart(const unsigned char* bytes, std::size_t from, std::size_t size) const;

    RegExpProgram program_;
    RegExpPlan plan_;
    int groups_ = 0;
    unsigned char startChar_ = 0;
    bool anchored_ = false;
    std::string mustString_;
    // The pattern when it is one literal and nothing else.
    std::string plainLiteral_;
    // The repeat every try begins with, or 0.
    std::size_t leadingRepeat_ = 0;
    bool singleStartByte_ = false;
    std::array<bool, 256> startBytes_{};  // bytes a match can start with

    std::string_view subject_;
    int start_[kRegExpGroups];
    int end_[kRegExpGroups];
    int groupsMatched_ = 0;
    std::string errorText_;

    RegExpLimits limits_;
    RegExpBacktracker engine_;
};

}  // namespace qm::stlview
