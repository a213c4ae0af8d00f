#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace qm::engine {

// The text of a finding as an output line shows it: tabs, carriage returns
// and line feeds become spaces, then each pair of spaces one space, in one
// left-to-right pass (four spaces become two). A text given in pieces folds
// as their concatenation would.
class WhiteSpaceFolder {
public:
    // Appends the folded `text` to `out`, stopping once `out` holds `limit`
    // bytes (a line is cut anyway: the rest of a long text is never folded).
    void Append(std::string& out, std::string_view text, std::size_t limit = std::string::npos) {
        std::size_t i = 0;
        while (i < text.size() && out.size() < limit) {
            // Up to the next white space in one go.
            std::size_t run = i;
            while (run < text.size() && !IsSpace(text[run])) {
                ++run;
            }
            if (run > i) {
                const std::size_t room = limit - out.size();
                out.append(text.data() + i, std::min(run - i, room));
                pairOpen_ = false;
                i = run;
                continue;
            }
            // A space that pairs with the one just written is dropped.
            if (!pairOpen_) {
                out += ' ';
            }
            pairOpen_ = !pairOpen_;
            ++i;
        }
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    bool pairOpen_ = false;  // the last byte written is a space without its pair
};

inline void AppendFolded(std::string& out, std::string_view text) {
    WhiteSpaceFolder().Append(out, text);
}

}  // namespace qm::engine
