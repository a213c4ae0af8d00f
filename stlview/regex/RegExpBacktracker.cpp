/*
 * Runs a compiled pattern against one position of a text, node by node, and backs up to earlier
 * decisions when a node fails. Begin fixes the program, plan, subject and step budget, which the
 * matching calls rely on; Try then walks the nodes and turns to Resume on a mismatch. Open
 * decisions and overwritten capture values share one stack of frames, so popping it restores the
 * captures on the way down to an older decision. RepeatCanSucceed may measure a leading repeat
 * beforehand, and Try reuses that measurement when it arrives at the same node and position.
 */
#include "stlview/regex/RegExpBacktracker.h"

#include <cstring>

#include "stlview/regex/RegExpError.h"

namespace qm::stlview {

namespace {

// Letters, digits and "_"; bytes from 0x80 on are parts of UTF-8 encoded
// letters, so they count as word characters too.
bool IsWordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c >= 0x80;
}

// A count of frames, not bytes: 65536 frames of 8 bytes are 512 KiB.
constexpr std::size_t kTrimFrames = std::size_t{1} << 16;

}  // namespace

// Keeps pointers into the program, the plan and the subject, so these must outlive the Try calls
// that follow.
void RegExpBacktracker::Begin(const RegExpProgram& program, const RegExpPlan& plan,
                              std::string_view subject, const RegExpLimits& limits) {
    program_ = program.data();
    programSize_ = program.size();
    plan_ = &plan;
    text_ = reinterpret_cast<const unsigned char*>(subject.data());
    length_ = subject.size();
    steps_ = 0;
    budget_ = limits.baseSteps + limits.stepsPerByte * (length_ + 1);
    maxFrames_ = limits.maxFrames;
    NewGeneration();
    // A measurement from the previous search could carry the same node and position but belongs to
    // other text. Node 0 never equals a node that Try executes, so the empty Run matches nothing.
    run_ = Run{};
}

// Bumping the number makes older slots read as unset without touching them. When the 32-bit
// counter wraps to 0, slots written long ago could carry a number about to be reused, so they are
// wiped and counting restarts at 1, leaving 0 to mean "never written".
void RegExpBacktracker::NewGeneration() {
    if (++generation_ == 0) {
        for (Slot& slot : slots_) {
            slot = Slot{};
        }
        generation_ = 1;
    }
}

void RegExpBacktracker::Trim() {
    if (frames_.capacity() > kTrimFrames) {
        // Assigning a fresh vector releases the storage, whereas clear() would keep the capacity.
        frames_ = std::vector<Frame>();
    }
}

// False means the frame limit is reached; the stack is then unchanged and the callers turn it into
// an error code. The payload must fit in 16 bits, since the kind sits directly above it and Resume
// masks with 0xFFFF.
bool RegExpBacktracker::Push(FrameKind kind, std::size_t payload, std::size_t value) {
    if (frames_.size() >= maxFrames_) {
        return false;
    }
    frames_.push_back(
        Frame{(static_cast<std::uint32_t>(kind) << 16) | static_cast<std::uint32_t>(payload),
              static_cast<std::uint32_t>(value)});
    return true;
}

// Records a group boundary and, if a choice point could still be resumed, first saves the old
// value as an undo frame. With no choice point a later mismatch ends the try, so nothing needs
// saving.
bool RegExpBacktracker::SetCapture(int slot, std::size_t pos) {
    Slot& capture = slots_[slot];
    if (capture.generation != generation_) {
        capture = Slot{kUnset, generation_, 0};
    }
    // Only a choice point below this change needs the old value back.
    if (choiceTop_ > 0 && capture.savedAt <= choiceTop_) {
        if (!Push(kUndo, static_cast<std::size_t>(slot), capture.value)) {
            return false;
        }
        // With choiceTop_ at 2, the first write pushes an undo and sets savedAt to 3; a second
        // write sees 3 > 2 and pushes nothing. Once a newer choice point raises choiceTop_ to 5,
        // the next write saves again.
        capture.savedAt = frames_.size();
    }
    capture.value = static_cast<std::uint32_t>(pos);
    return true;
}

std::size_t RegExpBacktracker::RunEnd(std::size_t node, std::size_t pos) {
    // Try has often counted this run already. The cache is keyed by position alone, so it fits
    // callers that ask about the repeat the last try began with.
    if (firstRunStart_ == pos) {
        return firstRunEnd_;
    }
    std::size_t count = 0;
    return CountRepeat(node + kNodeHeader, pos, count) ? pos + count : pos;
}

// Takes the first alternative of the chain at `node` that can match at
// `pos` and keeps the rest of the chain as a choice point.
int RegExpBacktracker::EnterAlternative(std::size_t node, std::size_t pos, std::size_t& next) {
    std::size_t alternative = node;
    while (!plan_->CanStart(alternative + kNodeHeader, text_, pos, length_)) {
        alternative = NextNode(program_, programSize_, alternative);
        if (alternative == 0 || program_[alternative] != RX_ALTERNATIVE) {
            return 0;
        }
    }
    std::size_t rest = NextNode(program_, programSize_, alternative);
    // The rest is kept only if it could start here too; otherwise no frame is spent and a later
    // mismatch goes straight to an older choice point.
    if (rest != 0 && program_[rest] == RX_ALTERNATIVE &&
        plan_->CanStart(rest, text_, pos, length_)) {
        if (!Push(kAlternative, rest, pos)) {
            return -kRxTextTooLong;
        }
        choiceTop_ = frames_.size();
    }
    next = alternative + kNodeHeader;
    return 1;
}

// Counts how many characters in a row the one-character operand accepts from `pos`, ignoring what
// follows the repeat. False means the operand is of a kind that cannot be repeated or has no facts
// in the plan.
bool RegExpBacktracker::CountRepeat(std::size_t operand, std::size_t pos, std::size_t& count) {
    std::size_t end = pos;
    switch (program_[operand]) {
        case RX_ANY_CHAR:
            // The rest of the text is accepted without a scan, so no steps are charged.
            count = length_ - pos;
            return true;
        case RX_LITERAL: {
            unsigned char c = program_[operand + kNodeHeader];
            while (end < length_ && text_[end] == c) {
                ++end;
            }
            break;
        }
        case RX_ANY_OF:
        case RX_NONE_OF: {
            const RegExpPlan::NodeFacts* facts = plan_->Facts(operand);
            if (facts == nullptr) {
                return false;
            }
            while (end < length_ && facts->members.Has(text_[end])) {
                ++end;
            }
            break;
        }
        default:
            return false;
    }
    count = end - pos;
    // The scan itself is not interrupted; its cost is charged afterwards and Try notices an
    // exceeded budget at its next node.
    steps_ += count;
    return true;
}

bool RegExpBacktracker::RepeatCanSucceed(std::size_t node, std::size_t pos, std::size_t& runEnd) {
    const std::size_t operand = node + kNodeHeader;
    const std::size_t least = program_[node] == RX_REPEAT1 ? 1 : 0;
    const RegExpPlan::NodeFacts* members = plan_->Facts(operand);
    const RegExpPlan::NodeFacts* rest = plan_->Facts(NextNode(program_, programSize_, node));
    if (members != nullptr && rest != nullptr && !rest->mayBeEmpty &&
        (program_[operand] == RX_ANY_OF || program_[operand] == RX_NONE_OF)) {
        // One pass over the run finds its end and the last count after
        // which the rest can start; the try then starts from that count.
        constexpr std::size_t kNone = ~std::size_t{0};
        // Marks "no count found", because 0 is a valid count for a repeat that may take nothing.
        std::size_t last = kNone;
        std::size_t count = 0;
        for (; pos + count < length_; ++count) {
            const unsigned char c = text_[pos + count];
            // This test comes before the membership test because the byte that ends the run may be
            // the one the rest starts with. For [0-9]+ followed by "5" on "125a", the '5' sets
            // last to 2, then 'a' stops the loop with count 3, so the try begins with two digits
            // taken.
            if (count >= least && rest->first.Has(c)) {
                last = count;
            }
            if (!members->members.Has(c)) {
                break;
            }
        }
        steps_ += count;
        runEnd = pos + count;
        // Kept even when not viable, so a try at this position fails at the repeat without
        // scanning again.
        run_ = Run{node, pos, count, last == kNone ? 0 : last, last != kNone};
        return run_.viable;
    }
    std::size_t count = 0;
    if (!CountRepeat(operand, pos, count)) {
        runEnd = pos;
        return true;  // the try reports the damage
    }
    // Taken before LastViableCount, which lowers `count` to the viable one and would lose the true
    // end of the run.
    runEnd = pos + count;
    return count >= least &&
           LastViableCount(NextNode(program_, programSize_, node), pos, least, count);
}

// Lowers `tried` to the largest count of at least `least` after which the
// rest at `next` can start; false when there is none.
bool RegExpBacktracker::LastViableCount(std::size_t next, std::size_t base, std::size_t least,
                                        std::size_t& tried) {
    const RegExpPlan::NodeFacts* rest = plan_->Facts(next);
    // Without facts, or with a rest that can match nothing, no count can be ruled out, so `tried`
    // stays as it is.
    if (rest == nullptr || rest->mayBeEmpty) {
        return true;
    }
    const std::size_t from = tried;
    // The end of the text is no start for a rest that must consume.
    if (base + tried >= length_) {
        if (tried == least) {
            return false;
        }
        // Expects base + tried to be at most length_, so this gives up exactly one character and
        // cannot fall below `least`.
        tried = length_ - base - 1;
    }
    bool found = false;
    if (rest->singleFirst >= 0) {
        const auto wanted = static_cast<unsigned char>(rest->singleFirst);
        // Walks down and tests `least` itself before giving up. For ".*b" on "abca" the run is 4,
        // the end of the text rules out 4, then 'a' at 3 and 'c' at 2 fail, and 'b' at 1 leaves
        // tried at 1.
        for (; !(found = text_[base + tried] == wanted) && tried > least; --tried) {
        }
    } else {
        for (; !(found = rest->first.Has(text_[base + tried])) && tried > least; --tried) {
        }
    }
    steps_ += from - tried;
    return found;
}

// Follows next links from the first node until RX_END or until no choice point is left. The step
// count is not reset here, so tries at successive positions draw on the same budget.
int RegExpBacktracker::Try(std::size_t start) {
    NewGeneration();
    firstRunStart_ = kNoRun;
    frames_.clear();
    choiceTop_ = 0;
    // Offset 0 holds the magic byte; the first node follows it.
    std::size_t node = 1;
    std::size_t pos = start;
    for (;;) {
        if (++steps_ > budget_) {
            return -kRxTooComplex;
        }
        if (node == 0) {
            return -kRxCorruptedPointers;
        }
        const std::uint8_t op = program_[node];
        std::size_t next = NextNode(program_, programSize_, node);
        bool ok = true;
        switch (op) {
            case RX_END:
                // Group 0 is written at the end, directly and without undo frames, because nothing
                // can backtrack after a match.
                slots_[0] = Slot{static_cast<std::uint32_t>(start), generation_, 0};
                slots_[1] = Slot{static_cast<std::uint32_t>(pos), generation_, 0};
                return 1;
            case RX_TEXT_START:
                ok = pos == 0;
                break;
            case RX_TEXT_END:
                ok = pos == length_;
                break;
            case RX_ANY_CHAR:
                ok = pos < length_;
                // pos may overshoot when the test failed; Resume either replaces it before it is
                // read again or ends the try. The class and literal cases rely on the same.
                ++pos;
                break;
            case RX_ANY_OF:
            case RX_NONE_OF: {
                const RegExpPlan::NodeFacts* facts = plan_->Facts(node);
                if (facts == nullptr) {
                    return -kRxCorruptedPointers;
                }
                ok = pos < length_ && facts->members.Has(text_[pos]);
                ++pos;
                break;
            }
            case RX_LITERAL: {
                const RegExpPlan::NodeFacts* facts = plan_->Facts(node);
                if (facts == nullptr) {
                    return -kRxCorruptedPointers;
                }
                const std::size_t n = facts->literalLength;
                const std::uint8_t* literal = program_ + node + kNodeHeader;
                // pos is at most length_ whenever a node is entered, provided `start` was, so the
                // subtraction does not wrap.
                ok = length_ - pos >= n;
                // The first eight bytes are compared inline, since most mismatches show up early;
                // memcmp is called just for what remains of a longer literal.
                for (std::size_t i = 0; ok && i < n && i < 8; ++i) {
                    ok = text_[pos + i] == literal[i];
                }
                ok = ok && (n <= 8 || std::memcmp(text_ + pos + 8, literal + 8, n - 8) == 0);
                pos += n;
                break;
            }
            case RX_EMPTY:
            case RX_LOOP_BACK:
                break;
            case RX_WORD_START:
                ok = pos < length_ && IsWordByte(text_[pos]) &&
                     (pos == 0 || !IsWordByte(text_[pos - 1]));
                break;
            case RX_WORD_END:
                ok = pos == length_ || !IsWordByte(text_[pos]);
                break;
            case RX_ALTERNATIVE: {
                if (next == 0 || program_[next] != RX_ALTERNATIVE) {
                    next = node + kNodeHeader;  // a single alternative: no choice
                    break;
                }
                int entered = EnterAlternative(node, pos, next);
                if (entered < 0) {
                    return entered;
                }
                ok = entered > 0;
                break;
            }
            case RX_REPEAT0:
            case RX_REPEAT1: {
                const std::size_t least = op == RX_REPEAT1 ? 1 : 0;
                std::size_t count = 0;
                std::size_t tried = 0;
                // Both node and position must agree, because the same repeat can be reached again
                // elsewhere, for example inside a looping group.
                if (run_.node == node && run_.pos == pos) {
                    count = run_.count;  // measured just before this try
                    tried = run_.lastViable;
                    ok = run_.viable;
                } else {
                    if (!CountRepeat(node + kNodeHeader, pos, count)) {
                        return -kRxBadRepeat;
                    }
                    // Most characters first.
                    tried = count;
                    // The length test has to come first: LastViableCount expects `tried` to be no
                    // lower than `least`.
                    ok = count >= least && LastViableCount(next, pos, least, tried);
                }
                // Recorded before the outcome is examined, so RunEnd can use the run even if this
                // try fails.
                if (firstRunStart_ == kNoRun) {
                    firstRunStart_ = pos;
                    firstRunEnd_ = pos + count;
                }
                if (!ok) {
                    break;
                }
                // At `least` there is no smaller count to fall back to, so no choice point is
                // needed. Otherwise the count goes in first and the repeat on top of it, the order
                // Resume expects when it pops.
                if (tried > least) {
                    if (!Push(kRepeatCount, 0, tried) || !Push(kRepeat, node, pos)) {
                        return -kRxTextTooLong;
                    }
                    choiceTop_ = frames_.size();
                }
                pos += tried;
                break;
            }
            default:
                if (IsGroupOpen(op)) {
                    // Group n uses slot 2n for its start and 2n + 1 for its end.
                    ok = SetCapture(2 * (op - RX_GROUP_OPEN), pos);
                } else if (IsGroupClose(op)) {
                    ok = SetCapture(2 * (op - RX_GROUP_CLOSE) + 1, pos);
                } else {
                    return -kRxRegexpCorruption;
                }
                if (!ok) {
                    return -kRxTextTooLong;
                }
                break;
        }
        if (ok) {
            node = next;
            continue;
        }
        // A positive result has set node and pos to the next thing to try; 0 means the choices are
        // exhausted and there is no match here, and a negative value is an error.
        int resumed = Resume(node, pos);
        if (resumed <= 0) {
            return resumed;
        }
    }
}

// Backtracks to the latest choice point that still has something to try.
int RegExpBacktracker::Resume(std::size_t& node, std::size_t& pos) {
    while (!frames_.empty()) {
        if (++steps_ > budget_) {
            return -kRxTooComplex;
        }
        Frame frame = frames_.back();
        frames_.pop_back();
        std::size_t payload = frame.tag & 0xFFFFu;
        switch (frame.tag >> 16) {
            case kUndo:
                slots_[payload].value = frame.value;
                // The saved record is gone, so the next write to this slot has to save its value
                // again if a choice point remains.
                slots_[payload].savedAt = 0;
                continue;
            case kAlternative: {
                pos = frame.value;
                std::size_t next = 0;
                // The frame was popped before this call, which pushes a new one if yet another
                // alternative remains open.
                int entered = EnterAlternative(payload, pos, next);
                if (entered < 0) {
                    return entered;
                }
                if (entered == 0) {
                    continue;
                }
                node = next;
                // Undo frames may lie on top of the real choice point, so this can be too high.
                // That costs at most a redundant undo record, never a missing one.
                choiceTop_ = frames_.size();
                return 1;
            }
            case kRepeat: {
                std::size_t least = program_[payload] == RX_REPEAT1 ? 1 : 0;
                std::size_t next = NextNode(program_, programSize_, payload);
                std::size_t base = frame.value;
                // The repeat frame is off the stack now, which leaves its counter on top.
                Frame& counter = frames_.back();
                std::size_t tried = counter.value;
                // Gives back at least one character, and more if the rest cannot start there: from
                // 4 it asks about 3, then 2, down to `least`.
                const bool found = tried > least && LastViableCount(next, base, least, --tried);
                if (!found) {
                    frames_.pop_back();
                    continue;
                }
                if (tried > least) {
                    // The counter is updated before the push, since growing a vector may
                    // invalidate the reference. Putting the frame back needs no limit check, as it
                    // retakes the place it was just popped from.
                    counter.value = static_cast<std::uint32_t>(tried);
                    frames_.push_back(frame);
                } else {
                    frames_.pop_back();
                }
                pos = base + tried;
                node = next;
                choiceTop_ = frames_.size();
                return 1;
            }
            // A counter is removed together with its repeat, so finding one alone on top means the
            // stack is damaged.
            default:
                return -kRxRegexpCorruption;
        }
    }
    return 0;
}

}  // namespace qm::stlview
