#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The compiled form of a regular expression: the magic byte, then nodes. A
// node is an opcode byte, a 16-bit offset to the next node of its sequence
// (high byte first; 0 for none; counted backwards for RX_LOOP_BACK) and, for
// some opcodes, an operand. Nodes lie one after the other in memory, so a
// node sequence nested as an operand starts right after its owner's header.
namespace qm::stlview {

enum RegExpOpcode : std::uint8_t {
    RX_END = 0,
    RX_TEXT_START = 1,
    RX_TEXT_END = 2,
    RX_ANY_CHAR = 3,
    RX_ANY_OF = 4,
    RX_NONE_OF = 5,
    RX_ALTERNATIVE = 6,
    RX_LOOP_BACK = 7,
    RX_LITERAL = 8,
    RX_EMPTY = 9,
    RX_REPEAT0 = 10,
    RX_REPEAT1 = 11,
    RX_WORD_START = 12,
    RX_WORD_END = 13,
    RX_GROUP_OPEN = 20,   // + group number 1..9
    RX_GROUP_CLOSE = 30,  // + group number 1..9
};

using RegExpProgram = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kRegExpMagic = 156;
// The program, magic byte included, must stay below this size.
inline constexpr std::size_t kRegExpProgramLimit = 32767;
// Group 0 is the whole match; 1 to 9 are the parenthesised groups.
inline constexpr int kRegExpGroups = 10;
inline constexpr std::size_t kNodeHeader = 3;

inline bool HasStringOperand(std::uint8_t op) {
    return op == RX_LITERAL || op == RX_ANY_OF || op == RX_NONE_OF;
}

inline bool IsGroupOpen(std::uint8_t op) {
    return op > RX_GROUP_OPEN && op < RX_GROUP_OPEN + kRegExpGroups;
}

inline bool IsGroupClose(std::uint8_t op) {
    return op > RX_GROUP_CLOSE && op < RX_GROUP_CLOSE + kRegExpGroups;
}

// The next node after `node`, or 0 when it has none or the offset leaves the
// program (callers treat 0 as "ran off the program").
inline std::size_t NextNode(const std::uint8_t* program, std::size_t size, std::size_t node) {
    std::size_t offset = (std::size_t{program[node + 1]} << 8) | program[node + 2];
    if (offset == 0) {
        return 0;
    }
    if (program[node] == RX_LOOP_BACK) {
        return offset < node ? node - offset : 0;
    }
    std::size_t next = node + offset;
    return next + kNodeHeader <= size ? next : 0;
}

inline std::size_t NextNode(const RegExpProgram& program, std::size_t node) {
    return NextNode(program.data(), program.size(), node);
}

}  // namespace qm::stlview
