#pragma once

#include <cstddef>
#include <cstdint>

// Call-stack walks for the crash report, usable in a signal handler.
namespace qm::platform {

struct StackFrame {
    std::uintptr_t pc = 0;
    std::uintptr_t frame = 0;
};
// Returns false to end the walk.
using FrameVisitor = bool (*)(const StackFrame& frame, void* context);

// Sets up what the walks need (the memory probe, the unwinder's first use,
// which loads its tables). Call once outside any signal handler.
void PrepareStackWalk();

// True when `size` bytes at `address` can be read (probed through a pipe,
// so an unmapped address gives an error code instead of a fault).
[[nodiscard]] bool ReadableMemory(std::uintptr_t address, std::size_t size);

// The plain walk along saved frame pointers, starting at pc and fp. It ends
// when the next frame is not pointer-aligned, not above the current one,
// or not readable.
void WalkFramePointers(std::uintptr_t pc, std::uintptr_t fp, FrameVisitor visit, void* context,
                       int maxFrames = 256);

// The system unwinder (call-frame information), from the frame of `faultPc`
// outwards: the frames of the signal handler itself are left out. False when
// the unwinder never reached that frame (then nothing was visited).
[[nodiscard]] bool WalkUnwinder(std::uintptr_t faultPc, FrameVisitor visit, void* context,
                                int maxFrames = 256);

}  // namespace qm::platform
