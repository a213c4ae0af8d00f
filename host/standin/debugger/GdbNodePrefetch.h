#pragma once

#include <cstddef>
#include <optional>
#include <set>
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

// How many times the followed field is followed at most. A list walk uses
// every step of it; a tree walk rarely more than one, and each value read
// costs gdb time, so the count adapts: see NextFollow.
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

// For "chain=number" (how a walk parks and restores a node pointer): the
// written chain as the node to read ahead once the write is done, so the
// write and the reads that follow it take one command.
std::optional<Node> WrittenNode(std::string_view expression);

// The "-qm-fetch" command for a node evaluated by `nodeText`.
std::string Command(const std::string& nodeText, const std::string& follow, int times);
// The "-qm-fields" command: only the fields named in `fields` are read.
std::string FieldsCommand(const std::set<std::string>& fields);

// How many follow steps deep `suffix` reaches ("->_Next->_Next->_Value"
// following _Next: 2).
int FollowLevel(std::string_view suffix, const std::string& follow);
// The next count for a field followed `times` times of which `used` steps
// were asked for: doubled when all were used, else two past the deepest
// (the step after it is often asked next), shrinking by one step at a
// time so one short use does not undo a long run's count.
int NextFollow(int times, int used);

// Adds the field names a chain steps through to `fields`: the walks ask
// for a few fields of each node, and reading only those keeps the
// command's own cost low (a node's colour is never asked for).
inline constexpr std::size_t kMaxFields = 32;
void NoteFields(std::string_view expression, std::set<std::string>* fields);

// Parses the command's result value into (chain suffix, printed value)
// pairs; the first has the empty suffix (the node pointer itself).
std::vector<std::pair<std::string, std::string>> ParseResult(std::string_view value);

}  // namespace prefetch

}  // namespace qm::host::standin
