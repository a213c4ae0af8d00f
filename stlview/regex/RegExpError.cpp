/*
 * Turns a numeric regular expression error code into fixed English text through one switch, with
 * no state and no allocation. Codes 1 to 26 have their own message, and everything else shares a
 * fallback.
 */
#include "stlview/regex/RegExpError.h"

namespace qm::stlview {

// The result points to a string literal, so it stays valid for the whole run and must not be freed
// or written to. It is never null, so a caller can print it unchecked.
const char* RegExpErrorText(int code) {
    switch (code) {
        case kRxNullText:
            return "NULL argument to regexec";
        case kRxCorruptedRegexp:
            return "corrupted regexp";
        case kRxRegexpCorruption:
            return "regexp corruption";
        case kRxCorruptedPointers:
            return "corrupted pointers";
        case kRxBadRepeat:
            return "internal error: bad call of regrepeat";
        case kRxCorruptedOpcode:
            return "corrupted opcode";
        case kRxNullSubstParm:
            return "NULL parm to regsub";
        case kRxDamagedSubst:
            return "damaged regexp fed to regsub";
        case kRxDamagedMatch:
            return "damaged match string";
        case kRxNullPattern:
            return "NULL argument to regcomp";
        case kRxTooBig:
            return "regexp too big";
        case kRxTooManyParens:
            return "too many ()";
        case kRxUnterminatedParen:
            return "unterminated ()";
        case kRxUnmatchedParen:
            return "unmatched ()";
        case kRxJunkOnEnd:
            return "internal error: junk on end";
        case kRxEmptyOperand:
            return "*+ operand could be empty";
        case kRxNestedQuantifier:
            return "nested *?+";
        case kRxInvalidRange:
            return "invalid [] range";
        case kRxUnmatchedBracket:
            return "unmatched []";
        case kRxUnexpectedEnd:
            // The doubled backslash is C++ escaping; the message itself shows a single one,
            // followed by 0|).
            return "internal error: \\0|) unexpected";
        case kRxQuantifierFollowsNothing:
            return "?+* follows nothing";
        case kRxTrailingBackslash:
            return "trailing \\";
        case kRxStrcspnZero:
            return "internal error: strcspn 0";
        case kRxNullRegexp:
            return "NULL regexp";
        case kRxTooComplex:
            return "regexp too complex for this text";
        case kRxTextTooLong:
            return "text too long for this regexp";
        // Also reached by kRxOk, which has no case: code 0 yields "Unknown error", so test for
        // success before asking for a text.
        default:
            return "Unknown error";
    }
}

}  // namespace qm::stlview
