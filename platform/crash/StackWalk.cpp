/*
 * Walks a call stack in two independent ways, along saved frame pointers or through the system
 * unwinder, and hands each frame to a visitor that can end the walk. The frame-pointer walk checks
 * every address with a pipe probe before it reads it, so it stops at once if PrepareStackWalk has
 * not opened the pipe. The unwinder walk starts inside the signal handler and discards frames
 * until it meets the faulting one.
 */
#include "platform/crash/StackWalk.h"

#include <fcntl.h>
#include <unistd.h>
#include <unwind.h>

#include <cerrno>

namespace qm::platform {
namespace {

int gProbe[2] = {-1, -1};

struct UnwindState {
    std::uintptr_t faultPc;
    bool started;
    FrameVisitor visit;
    void* context;
    int count;
    int maxFrames;
};

_Unwind_Reason_Code UnwindStep(_Unwind_Context* unwind, void* data) {
    auto* state = static_cast<UnwindState*>(data);
    int beforeInstruction = 0;
    auto pc = static_cast<std::uintptr_t>(_Unwind_GetIPInfo(unwind, &beforeInstruction));
    if (!state->started) {
        if (pc != state->faultPc) {
            return _URC_NO_REASON;  // still inside the signal handler
        }
        state->started = true;
    }
    StackFrame frame{pc, static_cast<std::uintptr_t>(_Unwind_GetCFA(unwind))};
    // The frame is visited before it is counted, so a limit of 1 still delivers one frame.
    if (pc == 0 || frame.frame == 0 || !state->visit(frame, state->context) ||
        ++state->count >= state->maxFrames) {
        return _URC_END_OF_STACK;
    }
    return _URC_NO_REASON;
}

_Unwind_Reason_Code CountStep(_Unwind_Context*, void*) {
    return _URC_NO_REASON;
}

}  // namespace

void PrepareStackWalk() {
    // Non-blocking ends keep a probe from waiting on a full or an empty pipe.
    if (gProbe[0] < 0 && ::pipe2(gProbe, O_CLOEXEC | O_NONBLOCK) != 0) {
        gProbe[0] = gProbe[1] = -1;
    }
    _Unwind_Backtrace(CountStep, nullptr);
}

bool ReadableMemory(std::uintptr_t address, std::size_t size) {
    if (gProbe[1] < 0 || address == 0) {
        return false;
    }
    ssize_t written;
    do {
        // The kernel does the reading here, so a bad address comes back as EFAULT and raises no
        // signal.
        written = ::write(gProbe[1], reinterpret_cast<const void*>(address), size);
    } while (written < 0 && errno == EINTR);
    if (written > 0) {
        // Emptying the pipe again leaves room for the next probe.
        char drain[64];
        ssize_t left = written;
        while (left > 0) {
            ssize_t n = ::read(gProbe[0], drain, sizeof drain);
            if (n <= 0) {
                break;
            }
            left -= n;
        }
    }
    // A partial write means that only the beginning was readable, which counts as unreadable.
    return written == static_cast<ssize_t>(size);
}

void WalkFramePointers(std::uintptr_t pc, std::uintptr_t fp, FrameVisitor visit, void* context,
                       int maxFrames) {
    constexpr std::size_t kWord = sizeof(std::uintptr_t);
    for (int count = 0; count < maxFrames; ++count) {
        if (!visit(StackFrame{pc, fp}, context)) {
            return;
        }
        if (fp % kWord != 0 || !ReadableMemory(fp, 2 * kWord)) {
            return;
        }
        const auto* words = reinterpret_cast<const std::uintptr_t*>(fp);
        // The word at fp is the caller's frame pointer and the word above it is the return
        // address.
        std::uintptr_t next = words[0];
        pc = words[1];
        // Each frame has to lie strictly above the last, so a corrupt chain cannot loop.
        if (next % kWord != 0 || next <= fp || !ReadableMemory(next, 2 * kWord)) {
            return;
        }
        fp = next;
    }
}

bool WalkUnwinder(std::uintptr_t faultPc, FrameVisitor visit, void* context, int maxFrames) {
    UnwindState state{faultPc, false, visit, context, 0, maxFrames};
    _Unwind_Backtrace(UnwindStep, &state);
    return state.started;
}

}  // namespace qm::platform
