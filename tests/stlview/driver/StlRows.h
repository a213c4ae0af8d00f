#pragma once

#include <string>
#include <utility>
#include <vector>

// The rows the viewer driver writes, "path<TAB>value", as the tests of
// `quillmark stl` and of the Code::Blocks host expect them for the demo.
namespace qm::test {

// One row an element, numbered from `from`.
inline std::string Elements(const std::vector<std::string>& values, int from = 0) {
    std::string rows;
    for (std::size_t i = 0; i < values.size(); ++i) {
        rows +=
            "( Element " + std::to_string(from + static_cast<int>(i)) + " )\t" + values[i] + "\n";
    }
    return rows;
}

// Two rows an element of a map: its key and its value.
inline std::string Pairs(const std::vector<std::pair<int, int>>& values) {
    std::string rows;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string label = "( Element " + std::to_string(i) + " )";
        rows += label + ".first\t" + std::to_string(values[i].first) + "\n";
        rows += label + ".second\t" + std::to_string(values[i].second) + "\n";
    }
    return rows;
}

inline std::vector<std::string> Texts(const std::vector<int>& values) {
    std::vector<std::string> texts;
    for (int value : values) {
        texts.push_back(std::to_string(value));
    }
    return texts;
}

}  // namespace qm::test
