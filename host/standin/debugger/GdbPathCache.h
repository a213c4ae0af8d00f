#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::host::standin {

// Shortens the member-access chains the container walks send.
//
// gdb reads its MI input one byte per system call and resolves every
// "->" afresh, so "(x)._Head->_Next->_Next->...->_Value" costs far more
// than "$qc->_Next->_Value". The cache remembers the pointer a prefix of
// a chain evaluated to in a gdb convenience variable (defined inside the
// very expression that needs it, "($qd=$qc->_Next)->_Value") and
// rewrites later chains that start with a remembered prefix. It must be
// cleared whenever the program's memory may have changed: on any
// assignment and whenever the program runs.
class GdbPathCache {
public:
    static constexpr std::size_t kSlots = 16;

    // A chain: a base (a name or a parenthesised expression that is not a
    // chain itself) and its "->name" / ".name" steps, with redundant
    // parentheses around inner chains dropped.
    struct Chain {
        std::string base;
        std::vector<std::string> steps;
    };
    static std::optional<Chain> ParseChain(std::string_view expression);
    // True for "a=b" (but not "a==b", "a<=b", ...).
    static bool IsAssignment(std::string_view expression);

    struct Rewrite {
        std::string text;
        // The canonical text of a chain, under which its printed value is
        // remembered; empty for anything else.
        std::string chain;
        // The definition to remember once gdb has accepted `text`.
        std::optional<std::string> key;
        std::size_t slot = 0;
    };
    // The expression to send in place of `expression` (itself when it is
    // not a chain).
    Rewrite Prepare(std::string_view expression);
    // Remembers the pointer `rewrite` defined and the value it printed.
    void Commit(const Rewrite& rewrite, const std::string& printed);
    // Like Prepare, but `text` evaluates to the chain itself and defines a
    // slot for it (unless one holds it already), so later chains through
    // this node start from the slot.
    Rewrite PrepareNode(std::string_view expression);
    // Remembers a value read ahead for the canonical chain `chain`.
    void Remember(const std::string& chain, const std::string& printed);
    // The value a chain printed since the last Clear, if any: evaluating a
    // chain of member accesses has no side effects, so while the program's
    // memory stays as it is the answer stays the same.
    std::optional<std::string> Recall(const Rewrite& rewrite) const;
    void Clear();
    // "$qa", "$qb", ...: the convenience variable of a slot.
    static std::string SlotName(std::size_t slot);

private:
    std::optional<std::size_t> Find(const std::string& key);
    // The slot of the longest remembered prefix of `chain` (the whole chain
    // included) and, in `known`, how many steps it covers.
    std::optional<std::size_t> LongestKnownPrefix(const Chain& chain, std::size_t& known);
    std::size_t Victim(std::optional<std::size_t> keep) const;

    static constexpr std::size_t kMaxValues = 4096;

    std::map<std::string, std::size_t> slotOf_;
    std::map<std::string, std::string> values_;
    std::string keyOf_[kSlots];
    unsigned long long lastUse_[kSlots] = {};
    unsigned long long clock_ = 0;
};

}  // namespace qm::host::standin
