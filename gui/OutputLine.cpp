/*
 * Finds the source position in a line of compiler output by trying each opening parenthesis in
 * turn until one fits.
 */
#include "gui/OutputLine.h"

namespace qm::gui {

std::optional<OutputLocation> ParseOutputLine(const std::string& text) {
    // The first "(digits):" after a non-empty path; paths may hold '(' too.
    for (std::size_t open = text.find('('); open != std::string::npos;
         open = text.find('(', open + 1)) {
        std::size_t close = open + 1;
        int line = 0;
        // The bound keeps `line` within nine digits, so the int cannot overflow; a longer number
        // stops at a digit and fails the test for ')'.
        while (close < text.size() && text[close] >= '0' && text[close] <= '9' &&
               line < 100000000) {
            line = line * 10 + (text[close] - '0');
            ++close;
        }
        if (open > 0 && close > open + 1 && close + 1 < text.size() && text[close] == ')' &&
            text[close + 1] == ':' && line > 0) {
            return OutputLocation{text.substr(0, open), line};
        }
    }
    return std::nullopt;
}

}  // namespace qm::gui
