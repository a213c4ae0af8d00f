#pragma once

#include <optional>
#include <string>

namespace qm::gui {

// Where a compiler-style Output line points: "path(line): text".
struct OutputLocation {
    std::string path;
    int line = 0;
};

// The file and line of an Output line, or nothing when it has that form
// not (a banner, a continuation line).
std::optional<OutputLocation> ParseOutputLine(const std::string& text);

}  // namespace qm::gui
