#pragma once

#include <string>
#include <string_view>

namespace qm::engine {

// The text of a finding as an output line shows it: tabs, carriage returns
// and line feeds become spaces, then each pair of spaces one space, in one
// left-to-right pass (four spaces become two). Appended to `out`.
inline void AppendFolded(std::string& out, std::string_view text) {
    auto fold = [](char c) { return c == '\t' || c == '\r' || c == '\n' ? ' ' : c; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = fold(text[i]);
        out += c;
        if (c == ' ' && i + 1 < text.size() && fold(text[i + 1]) == ' ') {
            ++i;
        }
    }
}

}  // namespace qm::engine
