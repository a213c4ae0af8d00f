/*
 * Derives from a compiled program what each node can begin with, so that a search can rule out
 * hopeless positions. Build first indexes the nodes and reads their string operands, then runs
 * Derive from the last node to the first, with Follow merging in the facts of successors.
 * BuildStartPairs comes last because it reads the finished facts, and works out which two bytes
 * can open a match. Wherever something is unknown, the answer widens to "anything", so a doubtful
 * program costs speed rather than matches.
 */
#include "stlview/regex/RegExpPlan.h"

namespace qm::stlview {

namespace {

// Both parts matter: the full set admits every byte, and mayBeEmpty lets CanStart succeed even at
// the end of the text, where there is no byte to test.
void SetAnything(RegExpPlan::NodeFacts& facts) {
    facts.first.AddAll();
    facts.mayBeEmpty = true;
}

}  // namespace

void RegExpPlan::Build(const RegExpProgram& program) {
    index_.assign(program.size(), -1);
    facts_.clear();
    std::vector<std::size_t> nodes;
    // Offset 0 holds the magic byte, so nodes begin at 1 and index_[0] stays -1. Facts(0) is
    // therefore null, which covers the 0 that NextNode returns for "no next node".
    std::size_t at = 1;
    while (at + kNodeHeader <= program.size()) {
        index_[at] = static_cast<std::int32_t>(nodes.size());
        nodes.push_back(at);
        std::uint8_t op = program[at];
        at += kNodeHeader;
        // Only string operands are skipped, up to and past their zero byte. Operands of
        // alternatives and repeats are nodes themselves, so the scan walks straight into them and
        // indexes them too.
        if (HasStringOperand(op)) {
            while (at < program.size() && program[at] != 0) {
                ++at;
            }
            ++at;
        }
    }
    // Sized once, before any reference into it is taken; growing it later would invalidate the
    // references and the pointers handed out by Facts.
    facts_.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        std::size_t node = nodes[i];
        std::uint8_t op = program[node];
        NodeFacts& facts = facts_[i];
        if (HasStringOperand(op)) {
            std::size_t end = node + kNodeHeader;
            for (; end < program.size() && program[end] != 0; ++end) {
                facts.members.Add(program[end]);
            }
            facts.literalLength = static_cast<std::uint16_t>(end - node - kNodeHeader);
            if (op == RX_NONE_OF) {
                facts.members.Invert();
            }
        }
    }
    // Every link but RX_LOOP_BACK points forward, so one backward sweep sees
    // each node's successors before the node itself.
    derived_.assign(nodes.size(), false);
    for (std::size_t i = nodes.size(); i-- > 0;) {
        Derive(program, nodes[i], facts_[i]);
        // singleFirst is set even when mayBeEmpty is true: for a* at the end of a pattern it is
        // 'a', though a match need not begin with that byte.
        if (facts_[i].first.Count() == 1) {
            facts_[i].singleFirst = facts_[i].first.First();
        }
        derived_[i] = true;
    }
    derived_.clear();
    BuildStartPairs(program);
}

// Walks from the start through the nodes that consume nothing to every node
// that can consume a match's first byte, and notes what can follow it.
void RegExpPlan::BuildStartPairs(const RegExpProgram& program) {
    // Emptied first, so that each early return below leaves the pair check switched off.
    pairs_.clear();
    const NodeFacts* start = Facts(1);
    if (start == nullptr || start->mayBeEmpty) {
        return;
    }
    std::vector<ByteSet> rows(256);
    ByteSet anySecond;
    // Bytes of `firsts`, consumed by one node, are followed by what `next` starts with.
    auto followedBy = [&](const ByteSet& firsts, std::size_t next) {
        const NodeFacts* rest = Facts(next);
        for (unsigned b = 0; b < 256; ++b) {
            auto byte = static_cast<unsigned char>(b);
            if (!firsts.Has(byte)) {
                continue;
            }
            // With nothing certain to follow, the match may be over after this one byte, so the
            // second byte of the text cannot be restricted.
            if (rest == nullptr || rest->mayBeEmpty) {
                anySecond.Add(byte);
            } else {
                rows[b] |= rest->first;
            }
        }
    };
    std::vector<bool> seen(program.size(), false);
    std::vector<std::size_t> work = {1};
    while (!work.empty()) {
        const std::size_t node = work.back();
        work.pop_back();
        const NodeFacts* facts = Facts(node);
        if (facts == nullptr) {
            return;  // no check rather than a wrong one
        }
        // Branches of a choice can meet again at the same node; handling it once is enough and
        // keeps the work list finite.
        if (seen[node]) {
            continue;
        }
        seen[node] = true;
        const std::uint8_t op = program[node];
        const std::size_t next = NextNode(program, node);
        const std::size_t operand = node + kNodeHeader;
        switch (op) {
            case RX_LITERAL:
                // The literal settles both bytes itself: "abc" adds 'b' to the row of 'a', and the
                // rest does not matter here.
                if (facts->literalLength >= 2) {
                    rows[program[operand]].Add(program[operand + 1]);
                } else if (facts->literalLength == 1) {
                    ByteSet only;
                    only.Add(program[operand]);
                    followedBy(only, next);
                } else {
                    work.push_back(next);
                }
                break;
            case RX_ANY_CHAR:
            case RX_ANY_OF:
            case RX_NONE_OF:
                followedBy(facts->first, next);
                break;
            case RX_REPEAT0:
            case RX_REPEAT1: {
                const NodeFacts* repeated = Facts(operand);
                if (repeated == nullptr) {
                    return;
                }
                // The members of a literal hold every byte of its string, but only the first one
                // counts as repeated; RX_ANY_CHAR has no string operand, so its set is filled by
                // hand.
                ByteSet members;
                if (program[operand] == RX_ANY_CHAR) {
                    members.AddAll();
                } else if (program[operand] == RX_LITERAL && repeated->literalLength > 0) {
                    members.Add(program[operand + kNodeHeader]);
                } else {
                    members = repeated->members;
                }
                // Two or more turns: a member can follow a member. With the next call, which
                // covers a single turn, [ab]+c gives the rows of 'a' and 'b' the bytes a, b and c.
                for (unsigned b = 0; b < 256; ++b) {
                    if (members.Has(static_cast<unsigned char>(b))) {
                        rows[b] |= members;
                    }
                }
                followedBy(members, next);
                if (op == RX_REPEAT0) {
                    work.push_back(next);
                }
                break;
            }
            case RX_ALTERNATIVE:
                work.push_back(operand);
                // A next node that is not an alternative lies behind the whole choice; walking to
                // it from here would skip the branches.
                if (next != 0 && program[next] == RX_ALTERNATIVE) {
                    work.push_back(next);
                }
                break;
            case RX_TEXT_START:
            case RX_TEXT_END:
            case RX_WORD_START:
            case RX_WORD_END:
            case RX_EMPTY:
                work.push_back(next);
                break;
            default:
                if (IsGroupOpen(op) || IsGroupClose(op)) {
                    work.push_back(next);
                    break;
                }
                return;  // the end, a loop or anything unknown: no check
        }
    }
    // Stored only once the walk is complete. A row left empty then means that no match begins with
    // that byte, unless anySecond_ holds it.
    pairs_ = std::move(rows);
    anySecond_ = anySecond;
}

// Adds what a match from `node` can start with; anything for an unknown node.
void RegExpPlan::Follow(std::size_t node, NodeFacts& facts) const {
    const NodeFacts* other = Facts(node);
    // The null test must come first, as it guards the index_ lookup. A node not yet derived is the
    // current one or an earlier one, whose facts are still defaults.
    if (other == nullptr || !derived_[static_cast<std::size_t>(index_[node])]) {
        SetAnything(facts);
        return;
    }
    // Merges instead of assigning, because Derive may call this after adding bytes of its own or
    // for a second branch.
    facts.first |= other->first;
    facts.mayBeEmpty = facts.mayBeEmpty || other->mayBeEmpty;
}

// Relies on members and literalLength from the first pass of Build, and on later nodes being
// derived already.
void RegExpPlan::Derive(const RegExpProgram& program, std::size_t node, NodeFacts& facts) const {
    std::uint8_t op = program[node];
    std::size_t next = NextNode(program, node);
    facts.first = ByteSet();
    facts.mayBeEmpty = false;
    switch (op) {
        case RX_END:
            facts.mayBeEmpty = true;
            return;
        case RX_ANY_CHAR:
            facts.first.AddAll();
            return;
        case RX_ANY_OF:
        case RX_NONE_OF:
            facts.first = facts.members;
            return;
        case RX_LITERAL:
            if (facts.literalLength > 0) {
                facts.first.Add(program[node + kNodeHeader]);
            } else {
                Follow(next, facts);
            }
            return;
        case RX_ALTERNATIVE:
            // For the head of a chain: any of the alternatives from here on.
            Follow(node + kNodeHeader, facts);
            if (next != 0 && program[next] == RX_ALTERNATIVE) {
                Follow(next, facts);
            }
            return;
        case RX_REPEAT0:
        case RX_REPEAT1: {
            const NodeFacts* operand = Facts(node + kNodeHeader);
            std::uint8_t operandOp = program[node + kNodeHeader];
            if (operand == nullptr || operandOp == RX_ANY_CHAR) {
                facts.first.AddAll();
            } else if (operandOp == RX_LITERAL && operand->literalLength > 0) {
                // Skips two headers, the repeat's and the literal's: for a repeat at offset 1 the
                // byte is at 7.
                facts.first.Add(program[node + 2 * kNodeHeader]);
            } else if (operandOp == RX_ANY_OF || operandOp == RX_NONE_OF) {
                facts.first = operand->members;
            } else {
                SetAnything(facts);
            }
            // Zero turns are allowed, so the match may begin with what follows: a*b starts with a
            // or b, a+b only with a.
            if (op == RX_REPEAT0) {
                Follow(next, facts);
            }
            return;
        }
        // These consume nothing and their condition is not considered, so the set can be wider
        // than what really matches, but not narrower.
        case RX_TEXT_START:
        case RX_TEXT_END:
        case RX_WORD_START:
        case RX_WORD_END:
        case RX_EMPTY:
            Follow(next, facts);
            return;
        default:
            if (IsGroupOpen(op) || IsGroupClose(op)) {
                Follow(next, facts);
            } else {
                SetAnything(facts);  // RX_LOOP_BACK and anything unknown
            }
            return;
    }
}

}  // namespace qm::stlview
