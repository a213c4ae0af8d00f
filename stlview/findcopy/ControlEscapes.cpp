/*
 * Rewrites seven control characters as a backslash and a letter in a single pass over the text.
 * Backslashes already present are not doubled, so the result cannot be turned back with certainty:
 * a line feed and a typed "\n" come out the same.
 */
#include "stlview/findcopy/ControlEscapes.h"

namespace qm::stlview {

std::string EscapeControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Zero means that no escape applies and the character is copied.
        char letter = 0;
        switch (c) {
            case '\a':
                letter = 'a';
                break;
            case '\b':
                letter = 'b';
                break;
            case '\f':
                letter = 'f';
                break;
            case '\n':
                letter = 'n';
                break;
            case '\r':
                letter = 'r';
                break;
            case '\t':
                letter = 't';
                break;
            case '\v':
                letter = 'v';
                break;
            default:
                break;
        }
        if (letter != 0) {
            out += '\\';
            out += letter;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace qm::stlview
