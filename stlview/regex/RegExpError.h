#pragma once

// Error codes of CRegExpMatcher and their messages.
namespace qm::stlview {

enum RegExpError : int {
    kRxOk = 0,
    kRxNullText = 1,
    kRxCorruptedRegexp = 2,
    kRxRegexpCorruption = 3,
    kRxCorruptedPointers = 4,
    kRxBadRepeat = 5,
    kRxCorruptedOpcode = 6,
    kRxNullSubstParm = 7,
    kRxDamagedSubst = 8,
    kRxDamagedMatch = 9,
    kRxNullPattern = 10,
    kRxTooBig = 11,
    kRxTooManyParens = 12,
    kRxUnterminatedParen = 13,
    kRxUnmatchedParen = 14,
    kRxJunkOnEnd = 15,
    kRxEmptyOperand = 16,
    kRxNestedQuantifier = 17,
    kRxInvalidRange = 18,
    kRxUnmatchedBracket = 19,
    kRxUnexpectedEnd = 20,
    kRxQuantifierFollowsNothing = 21,
    kRxTrailingBackslash = 22,
    kRxStrcspnZero = 23,
    kRxNullRegexp = 24,
    // A search gave up instead of running for an unbounded time or memory.
    kRxTooComplex = 25,
    kRxTextTooLong = 26,
};

// The message of `code`; "Unknown error" for a code without one.
const char* RegExpErrorText(int code);

}  // namespace qm::stlview
