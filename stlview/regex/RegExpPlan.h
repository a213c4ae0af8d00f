#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stlview/regex/ByteSet.h"
#include "stlview/regex/RegExpProgram.h"

namespace qm::stlview {

// Facts derived once from a compiled program: which bytes each node matches
// and which bytes a match from each node can begin with. The search uses them
// to skip start positions, alternatives and repeat counts that cannot lead to
// a match; they never change a result.
class RegExpPlan {
public:
    struct NodeFacts {
        ByteSet first;                    // a match from this node starts with one of these
        bool mayBeEmpty = true;           // ... or may consume nothing before succeeding
        int singleFirst = -1;             // the only byte in `first`, when it has one only
        ByteSet members;                  // RX_ANY_OF, RX_NONE_OF: the bytes the node accepts
        std::uint16_t literalLength = 0;  // RX_LITERAL
    };

    void Build(const RegExpProgram& program);

    // The facts of the node at `node`, or null when no node starts there.
    const NodeFacts* Facts(std::size_t node) const {
        return node < index_.size() && index_[node] >= 0 ? &facts_[index_[node]] : nullptr;
    }

    // Whether a match from `node` can start at `pos` of the text.
    bool CanStart(std::size_t node, const unsigned char* text, std::size_t pos,
                  std::size_t length) const {
        const NodeFacts* facts = Facts(node);
        return facts == nullptr || facts->mayBeEmpty ||
               (pos < length && facts->first.Has(text[pos]));
    }

    // Whether a match can begin with the byte `first` followed by `second`;
    // a coarser check than the first byte alone, for choosing start positions.
    bool StartPairAllows(unsigned char first, unsigned char second) const {
        return pairs_.empty() || anySecond_.Has(first) || pairs_[first].Has(second);
    }

private:
    void BuildStartPairs(const RegExpProgram& program);
    void Derive(const RegExpProgram& program, std::size_t node, NodeFacts& facts) const;
    void Follow(std::size_t node, NodeFacts& facts) const;

    std::vector<std::int32_t> index_;  // program offset -> facts_ index, -1 inside a node
    std::vector<NodeFacts> facts_;
    std::vector<bool> derived_;
    std::vector<ByteSet> pairs_;  // by first byte, the possible second bytes; empty: no check
    ByteSet anySecond_;           // first bytes after which anything may follow
};

}  // namespace qm::stlview
