#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "stlview/regex/RegExpPlan.h"
#include "stlview/regex/RegExpProgram.h"

namespace qm::stlview {

// Bounds of one search, so that a pattern that backtracks without end or a
// subject of megabytes gives up with an error instead of hanging the
// caller or overflowing its stack.
struct RegExpLimits {
    // Work allowed for one search: baseSteps plus stepsPerByte per byte of
    // the subject. A step is one node tried, one backtrack or one character
    // counted by a repeat.
    std::uint64_t baseSteps = 50'000'000;
    std::uint64_t stepsPerByte = 64;
    // Backtracking records kept at once (8 bytes each).
    std::size_t maxFrames = std::size_t{8} << 20;
};

// Matches a program against one subject from a given position. Backtracking
// keeps its choice points on a heap stack, so the depth of a match is bounded
// by memory (RegExpLimits::maxFrames), not by the thread's stack.
class RegExpBacktracker {
public:
    static constexpr std::uint32_t kUnset = 0xFFFFFFFFu;

    // Starts a search of `subject` (at most 2^31 - 1 bytes); the step budget
    // covers every Try until the next Begin.
    void Begin(const RegExpProgram& program, const RegExpPlan& plan, std::string_view subject,
               const RegExpLimits& limits);

    // 1 when the program matches at `start`, 0 when not, otherwise minus a
    // RegExpError code.
    int Try(std::size_t start);

    // After a match: where group n (0 to 9) starts and ends, or kUnset.
    std::uint32_t GroupStart(int n) const { return Capture(2 * n); }
    std::uint32_t GroupEnd(int n) const { return Capture(2 * n + 1); }

    // Where the run of characters that the repeat at `node` accepts from
    // `pos` ends.
    std::size_t RunEnd(std::size_t node, std::size_t pos);

    // Whether a try at `pos` can get past the repeat at `node` that it
    // begins with: the run is long enough and some count of it lets the rest
    // start. `runEnd` gets the end of the run.
    bool RepeatCanSucceed(std::size_t node, std::size_t pos, std::size_t& runEnd);

    // Gives back the memory of a deep search.
    void Trim();

private:
    struct Frame {
        std::uint32_t tag;  // kind << 16 | node or capture slot
        std::uint32_t value;
    };
    enum FrameKind : std::uint32_t {
        kAlternative = 1,  // node: the next alternative; value: position
        kRepeat = 2,       // node: the repeat; value: its start position
        kRepeatCount = 3,  // below kRepeat: the count tried last
        kUndo = 4,         // slot: a capture slot; value: its previous value
    };

    // A capture slot belongs to the try whose generation it carries; older
    // slots read as unset, so a new try need not clear them.
    struct Slot {
        std::uint32_t value = kUnset;
        std::uint32_t generation = 0;
        std::size_t savedAt = 0;  // stack height just after its undo record
    };

    std::uint32_t Capture(int slot) const {
        return slots_[slot].generation == generation_ ? slots_[slot].value : kUnset;
    }
    void NewGeneration();
    bool Push(FrameKind kind, std::size_t payload, std::size_t value);
    bool SetCapture(int slot, std::size_t pos);
    int EnterAlternative(std::size_t node, std::size_t pos, std::size_t& next);
    bool CountRepeat(std::size_t operand, std::size_t pos, std::size_t& count);
    int Resume(std::size_t& node, std::size_t& pos);
    bool LastViableCount(std::size_t next, std::size_t base, std::size_t least, std::size_t& tried);

    const std::uint8_t* program_ = nullptr;
    std::size_t programSize_ = 0;
    const RegExpPlan* plan_ = nullptr;
    const unsigned char* text_ = nullptr;
    std::size_t length_ = 0;
    std::uint64_t steps_ = 0;
    std::uint64_t budget_ = 0;
    std::size_t maxFrames_ = 0;
    // Height of the stack at the topmost choice point (an upper bound after
    // backtracking); captures set above it need no undo record again.
    std::size_t choiceTop_ = 0;
    // The run of the first repeat the current try counted.
    static constexpr std::size_t kNoRun = ~std::size_t{0};
    std::size_t firstRunStart_ = kNoRun;
    std::size_t firstRunEnd_ = 0;
    // The run RepeatCanSucceed measured, for the try that follows it.
    struct Run {
        std::size_t node = 0;
        std::size_t pos = 0;
        std::size_t count = 0;
        std::size_t lastViable = 0;
        bool viable = false;
    };
    Run run_;
    Slot slots_[2 * kRegExpGroups];
    std::uint32_t generation_ = 0;
    std::vector<Frame> frames_;
};

}  // namespace qm::stlview
