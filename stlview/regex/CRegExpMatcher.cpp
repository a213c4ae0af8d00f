/*
 * Compiles a pattern once and then searches texts with it. The constructor derives shortcuts from
 * the compiled program: a required substring, a plain literal, the possible start bytes and a
 * leading repeat. Search uses them to avoid tries by the backtracking engine. A successful Match
 * leaves the group offsets for MatchStart and MatchLength, and the next Match clears them. Errors
 * are kept as text.
 */
#include "stlview/regex/CRegExpMatcher.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "stlview/regex/RegExpCompiler.h"
#include "stlview/regex/RegExpError.h"

namespace qm::stlview {

namespace {

std::size_t FindLiteral(std::string_view text, std::string_view literal, std::size_t from) {
    // Past this check text.size() - from is positive, so the memchr length cannot wrap. At the
    // very end only an empty literal is found.
    if (from >= text.size()) {
        return literal.empty() && from == text.size() ? from : std::string_view::npos;
    }
    if (literal.size() == 1) {
        const void* hit = std::memchr(text.data() + from, literal[0], text.size() - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data())
                   : std::string_view::npos;
    }
    return text.find(literal, from);
}

}  // namespace

CRegExpMatcher::CRegExpMatcher(const char* pattern, int foldCase) {
    ClearGroups();
    if (pattern == nullptr) {
        SetError(kRxNullPattern);
        return;
    }
    // Declared outside the branch because pattern may point into its buffer until compilation is
    // done. Case folding happens in the pattern alone; the text is searched unchanged.
    std::string folded;
    if (foldCase != 0) {
        folded = FoldRegExpCase(pattern);
        pattern = folded.c_str();
    }
    RegExpCompiled compiled = CompileRegExp(pattern);
    if (compiled.error != 0) {
        SetError(compiled.error);
        return;
    }
    program_ = std::move(compiled.program);
    groups_ = compiled.groups;
    startChar_ = compiled.startChar;
    anchored_ = compiled.anchored;
    mustString_ = std::move(compiled.mustString);
    plan_.Build(program_);
    // One alternative whose only node is a literal: a plain substring search.
    std::size_t literal = 1 + kNodeHeader;
    std::size_t end = program_.size() - kNodeHeader;
    if (NextNode(program_, 1) == end && program_[literal] == RX_LITERAL &&
        NextNode(program_, literal) == end && program_[end] == RX_END) {
        plainLiteral_.assign(reinterpret_cast<const char*>(&program_[literal + kNodeHeader]));
    }
    // The node every try begins with, through groups and single alternatives.
    std::size_t first = 1;
    while (first != 0) {
        std::size_t next = NextNode(program_, first);
        if (IsGroupOpen(program_[first])) {
            first = next;
        } else if (program_[first] == RX_ALTERNATIVE && next != 0 &&
                   program_[next] != RX_ALTERNATIVE) {
            first += kNodeHeader;
        } else {
            break;
        }
    }
    // Search may jump over start positions only when every try begins with this repeat, so the
    // walk above stops at a choice between alternatives.
    if (first != 0 && (program_[first] == RX_REPEAT0 || program_[first] == RX_REPEAT1)) {
        leadingRepeat_ = first;
    }
    const RegExpPlan::NodeFacts* start = plan_.Facts(1);
    // A pattern that may match nothing can start at any position, so a single start byte must not
    // limit it.
    singleStartByte_ = start != nullptr && !start->mayBeEmpty && start->first.Count() == 1;
    for (unsigned b = 0; b < 256; ++b) {
        // Without facts about the program every byte is accepted as a start, so no match is lost.
        startBytes_[b] = start == nullptr || start->first.Has(static_cast<unsigned char>(b));
    }
}

// The first position from `from` on whose byte can start a match, or `size`.
std::size_t CRegExpMatcher::NextStart(const unsigned char* bytes, std::size_t from,
                                      std::size_t size) const {
    const bool* starts = startBytes_.data();
    std::size_t pos = from;
    // Tests four bytes a round and stops at the block with a hit; the loop below finds the exact
    // byte. With the first hit at 6, block 0 to 3 is passed, block 4 to 7 stops the loop, and the
    // second loop steps from 4 to 6. It also handles the last one to three bytes.
    for (; pos + 4 <= size; pos += 4) {
        if (starts[bytes[pos]] || starts[bytes[pos + 1]] || starts[bytes[pos + 2]] ||
            starts[bytes[pos + 3]]) {
            break;
        }
    }
    while (pos < size && !starts[bytes[pos]]) {
        ++pos;
    }
    return pos;
}

void CRegExpMatcher::SetError(int code) {
    errorText_ = RegExpErrorText(code);
}

void CRegExpMatcher::ClearGroups() {
    // -1 marks a group that took no part in a match, as opposed to one that matched an empty
    // piece.
    for (int n = 0; n < kRegExpGroups; ++n) {
        start_[n] = -1;
        end_[n] = -1;
    }
    groupsMatched_ = 0;
}

bool CRegExpMatcher::Match(const char* text) {
    if (text == nullptr) {
        errorText_.clear();
        ClearGroups();
        SetError(kRxNullText);
        return false;
    }
    return Match(std::string_view(text));
}

bool CRegExpMatcher::Match(std::string_view text) {
    errorText_.clear();
    ClearGroups();
    subject_ = text;
    if (!IsCompiled()) {
        SetError(kRxNullRegexp);
        return false;
    }
    if (program_[0] != kRegExpMagic) {
        SetError(kRxCorruptedRegexp);
        return false;
    }
    // Offsets are stored as int, so a longer text could not be reported correctly.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        SetError(kRxTextTooLong);
        return false;
    }
    bool found = Search();
    // Search has copied the group offsets out of the engine by now, so trimming it does not affect
    // the results.
    engine_.Trim();
    return found;
}

bool CRegExpMatcher::Search() {
    std::string_view text = subject_;
    // A match has to contain this string, so one quick scan can rule out the whole text before the
    // engine starts.
    if (!mustString_.empty() && FindLiteral(text, mustString_, 0) == std::string_view::npos) {
        return false;
    }
    if (!plainLiteral_.empty()) {
        std::size_t at = FindLiteral(text, plainLiteral_, 0);
        if (at == std::string_view::npos) {
            return false;
        }
        start_[0] = static_cast<int>(at);
        end_[0] = static_cast<int>(at + plainLiteral_.size());
        return true;
    }

    engine_.Begin(program_, plan_, text, limits_);
    // After a failed try at `pos`: the next position worth a try. When every
    // try begins with a repeat, a later start inside the repeat's run can
    // only reach end positions this try already failed from.
    std::size_t skipTo = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // Makes one try at pos and returns a positive value for a match, 0 for none and a negative one
    // for an error. It also sets skipTo, where 0 means that no jump is known.
    auto attempt = [&](std::size_t pos) {
        // The pair test reads two bytes, so it is left out at the last byte and at the end of the
        // text.
        if (pos + 1 < text.size() && !plan_.StartPairAllows(bytes[pos], bytes[pos + 1])) {
            skipTo = 0;
            return 0;
        }
        std::size_t runEnd = 0;
        if (leadingRepeat_ != 0 && !engine_.RepeatCanSucceed(leadingRepeat_, pos, runEnd)) {
            // A run that ends at 7 gives 8, the next position worth a try.
            skipTo = runEnd + 1;
            return 0;
        }
        int result = engine_.Try(pos);
        // The engine returns an error as a negated code. Any non-zero result ends the scanning
        // loops, so an error is not followed by further tries.
        if (result < 0) {
            SetError(-result);
        }
        skipTo = result == 0 && leadingRepeat_ != 0 ? engine_.RunEnd(leadingRepeat_, pos) + 1 : 0;
        return result;
    };
    int result = 0;
    if (anchored_) {
        result = attempt(0);
    } else if (startChar_ != 0) {
        std::string_view first(reinterpret_cast<const char*>(&startChar_), 1);
        for (std::size_t at = FindLiteral(text, first, 0); at != std::string_view::npos;
             at = FindLiteral(text, first, at + 1)) {
            result = attempt(at);
            if (result != 0) {
                break;
            }
        }
    } else {
        const RegExpPlan::NodeFacts* facts = plan_.Facts(1);
        if (facts == nullptr || facts->mayBeEmpty) {
            // The terminating NUL is a position too: an empty match can end there.
            for (std::size_t pos = 0; pos <= text.size() && result == 0; ++pos) {
                result = attempt(pos);
                if (skipTo > pos) {
                    // The loop's own ++pos makes up for the -1: a skipTo of 8 sets pos to 7 and
                    // the next try is at 8.
                    pos = skipTo - 1;
                }
            }
        } else if (singleStartByte_) {
            char only = static_cast<char>(facts->first.First());
            std::string_view first(&only, 1);
            for (std::size_t at = FindLiteral(text, first, 0); at != std::string_view::npos;
                 at = FindLiteral(text, first, std::max(at + 1, skipTo))) {
                result = attempt(at);
                if (result != 0) {
                    break;
                }
            }
        } else {
            for (std::size_t pos = NextStart(bytes, 0, text.size()); pos < text.size();
                 pos = NextStart(bytes, std::max(pos + 1, skipTo), text.size())) {
                result = attempt(pos);
                if (result != 0) {
                    break;
                }
            }
        }
    }
    // No match and an error both return false; only the error text tells them apart.
    if (result <= 0) {
        return false;
    }
    for (int n = 0; n <= groups_; ++n) {
        // Group 0 is the whole match and is left out of groupsMatched_. A group without both ends
        // keeps its -1 values.
        if (engine_.GroupStart(n) != RegExpBacktracker::kUnset &&
            engine_.GroupEnd(n) != RegExpBacktracker::kUnset) {
            start_[n] = static_cast<int>(engine_.GroupStart(n));
            end_[n] = static_cast<int>(engine_.GroupEnd(n));
            groupsMatched_ += n > 0 ? 1 : 0;
        }
    }
    return true;
}

// Returns -1 for an index out of range as well as for a group that was not matched.
int CRegExpMatcher::MatchStart(int n) {
    if (!IsCompiled()) {
        SetError(kRxNullRegexp);
        return -1;
    }
    if (n < 0 || n >= kRegExpGroups) {
        return -1;
    }
    return start_[n];
}

int CRegExpMatcher::MatchLength(int n) {
    if (!IsCompiled()) {
        SetError(kRxNullRegexp);
        return -1;
    }
    // The start is checked first, so an unmatched group gives -1 and a length of 0 means an empty
    // match.
    if (n < 0 || n >= kRegExpGroups || start_[n] < 0) {
        return -1;
    }
    return end_[n] - start_[n];
}

}  // namespace qm::stlview
