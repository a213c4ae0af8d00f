#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::host::standin {

// Speculative reading of a container node's neighbourhood in one gdb
// command. A walk asks for a node's fields one expression at a time
// ("N->_Right", "N->_Parent->_Right", "N->_Next->_Next->_Value", ...); each
// costs gdb a full MI round trip. The "-qm-fetch" command (defined in gdb's
// Python at start-up) prints a node pointer, its scalar fields (one level into
// embedded structs), the fields of the nodes those point to, and the chain
// of nodes reached by following one field a few times, all as gdb would
// print each one alone. The answers are remembered as values of the chains
// they stand for, so they obey the same rules: any write forgets them.
namespace prefetch {

// How many times the followed field is followed.
inline constexpr int kFollow = 8;

// The Python that defines "-qm-fetch", as one console command.
std::string DefineCommand();

// The node a chain's last "->" step reads from, and the field that led to
// it (empty when its own last step is not "->"); nullopt when the chain
// has no "->" step past its first step.
struct Node {
    std::string chain;   // canonical chain text of the node pointer
    std::string follow;  // field name to follow, or empty
};
std::optional<Node> NodeOf(std::string_view expression);

// The "-qm-fetch" command for a node evaluated by `nodeText`.
std::string Command(const std::string& nodeText, const std::string& follow);

// Parses the command's result value into (chain suffix, printed value)
// pairs; the first has the empty suffix (the node pointer itself).
std::vector<std::pair<std::string, std::string>> ParseResult(std::string_view value);

}  // namespace prefetch

}  // namespace qm::host::standin
