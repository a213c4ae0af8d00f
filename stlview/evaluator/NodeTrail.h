#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

namespace qm::stlview {

// The nodes a walk has reached, by the debugger's text of their address: a
// walk ends at the container's real end, whatever its size field says.
// Visit is false at a link that cannot be read, a null one, the end node
// (a list's head, a tree's header) and a node reached before (a loop that
// does not come back to the end node). One entry per node visited, so its
// memory grows with the range walked, never past it.
class NodeTrail {
public:
    // `endText`: the debugger's text for the end node (empty: none known).
    explicit NodeTrail(const std::string& endText);

    bool Visit(const std::string& pointerText);

private:
    std::optional<std::uint64_t> end_;
    std::unordered_set<std::uint64_t> seen_;
};

}  // namespace qm::stlview
