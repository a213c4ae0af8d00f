/*
 * Turns a fatal POSIX signal into the exception code, name and registers that a crash report
 * shows, and manages the process-wide handlers that catch such signals. Installing saves the
 * former action of each signal in a table. The handler can then call ReadFault to fill a FaultInfo
 * and, once it has reported, PassFaultOn to give the signal to the saved action. Registers are
 * read before the code is chosen, because telling a stack overflow from another bad access needs
 * the stack pointer. Installing and uninstalling share plain globals without a lock.
 */
#include "platform/crash/FaultSignal.h"

#include <string.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstddef>
#include <memory>

#include "platform/crash/PassSignalOn.h"
#include "platform/thread/SignalStack.h"

namespace qm::platform {
namespace {

// The position of a signal here is also its slot in gPrevious, so install, uninstall and SlotOf
// must all walk this same array.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
struct sigaction gPrevious[kSignalCount];
// Keeps a second install from saving our own handler as the previous one, which would make
// PassFaultOn call itself through it.
bool gInstalled = false;
// The installing thread's signal stack; every platform::Thread has its own.
std::unique_ptr<SignalStack> gSignalStack;

int SlotOf(int signal) {
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == signal) {
            return i;
        }
    }
    return -1;
}

struct NamedCode {
    std::uint32_t code;
    const char* name;
};

// Holds more codes than ExceptionCodeFor returns. A code missing here makes ReadFault fall back to
// the signal's description.
constexpr NamedCode kNames[] = {
    {0x80000001u, "GUARD_PAGE"},
    {0x80000002u, "DATATYPE_MISALIGNMENT"},
    {0x80000003u, "BREAKPOINT"},
    {0x80000004u, "SINGLE_STEP"},
    {0xC0000005u, "ACCESS_VIOLATION"},
    {0xC0000006u, "IN_PAGE_ERROR"},
    {0xC0000008u, "INVALID_HANDLE"},
    {0xC000001Du, "ILLEGAL_INSTRUCTION"},
    {0xC0000025u, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026u, "INVALID_DISPOSITION"},
    {0xC000008Cu, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008Du, "FLT_DENORMAL_OPERAND"},
    {0xC000008Eu, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008Fu, "FLT_INEXACT_RESULT"},
    {0xC0000090u, "FLT_INVALID_OPERATION"},
    {0xC0000091u, "FLT_OVERFLOW"},
    {0xC0000092u, "FLT_STACK_CHECK"},
    {0xC0000093u, "FLT_UNDERFLOW"},
    {0xC0000094u, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095u, "INT_OVERFLOW"},
    {0xC0000096u, "PRIV_INSTRUCTION"},
    {0xC00000FDu, "STACK_OVERFLOW"},
};

// What the Windows runtime reports for abort(); it has no name in the
// table, so the report shows the signal's own description with it.
constexpr std::uint32_t kFatalAppExit = 0x40000015u;

// Leaves `r` untouched without a context; ReadFault has zeroed it by then, so the report shows
// zeros.
void ReadRegisters(const void* ucontext, CpuRegisters& r) {
    if (ucontext == nullptr) {
        return;
    }
    const auto* uc = static_cast<const ucontext_t*>(ucontext);
#if defined(__x86_64__)
    const greg_t* g = uc->uc_mcontext.gregs;
    auto reg = [g](int index) { return static_cast<std::uint64_t>(g[index]); };
    r.ax = reg(REG_RAX);
    r.bx = reg(REG_RBX);
    r.cx = reg(REG_RCX);
    r.dx = reg(REG_RDX);
    r.si = reg(REG_RSI);
    r.di = reg(REG_RDI);
    r.ip = reg(REG_RIP);
    r.sp = reg(REG_RSP);
    r.bp = reg(REG_RBP);
    r.flags = reg(REG_EFL);
    // Four 16-bit selectors share this one word, lowest first: CS, GS, FS, SS. For example
    // 0x002b000000000033 gives CS 0x33, GS 0, FS 0 and SS 0x2b.
    std::uint64_t csgsfs = reg(REG_CSGSFS);
    r.cs = static_cast<std::uint16_t>(csgsfs & 0xffff);
    r.gs = static_cast<std::uint16_t>((csgsfs >> 16) & 0xffff);
    r.fs = static_cast<std::uint16_t>((csgsfs >> 32) & 0xffff);
    r.ss = static_cast<std::uint16_t>((csgsfs >> 48) & 0xffff);
    // DS and ES are not saved in the signal frame; in user mode they do not
    // change, so the current values are the faulting thread's.
    std::uint16_t ds = 0;
    std::uint16_t es = 0;
    asm volatile("mov %%ds, %0" : "=r"(ds));
    asm volatile("mov %%es, %0" : "=r"(es));
    r.ds = ds;
    r.es = es;
    // A zero SS is taken as not saved in the frame, and the current selector is read in its place.
    if (r.ss == 0) {
        std::uint16_t ss = 0;
        asm volatile("mov %%ss, %0" : "=r"(ss));
        r.ss = ss;
    }
#elif defined(__aarch64__)
    const auto& m = uc->uc_mcontext;
    // ARM registers x0 to x5 fill the x86-named fields in order, and x29, the frame pointer, goes
    // to `bp`. The segment fields have no counterpart and stay zero.
    r.ax = m.regs[0];
    r.bx = m.regs[1];
    r.cx = m.regs[2];
    r.dx = m.regs[3];
    r.si = m.regs[4];
    r.di = m.regs[5];
    r.ip = m.pc;
    r.sp = m.sp;
    r.bp = m.regs[29];
    r.flags = m.pstate;
#else
    (void)uc;
#endif
}

}  // namespace

std::uint32_t ExceptionCodeFor(int signal, int siCode, std::uintptr_t dataAddress,
                               std::uintptr_t stackPointer) {
    // A positive si_code comes from the kernel; kill() and raise() give zero or less, so a SIGSEGV
    // sent that way is never called a stack overflow. With the stack pointer at 0x20000, data
    // addresses from 0x10000 to 0x20100 count as one: 64 KiB below, for a large frame touched
    // before the pointer settles, and 256 bytes above.
    switch (signal) {
        case SIGSEGV:
            // A fault just below the stack pointer is the stack running out.
            if (siCode > 0 && stackPointer != 0 && dataAddress + 65536 >= stackPointer &&
                dataAddress <= stackPointer + 256) {
                return 0xC00000FDu;
            }
            return 0xC0000005u;
        case SIGBUS:
            return siCode == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
        case SIGFPE:
            switch (siCode) {
                case FPE_INTDIV:
                    return 0xC0000094u;
                case FPE_INTOVF:
                    return 0xC0000095u;
                case FPE_FLTDIV:
                    return 0xC000008Eu;
                case FPE_FLTOVF:
                    return 0xC0000091u;
                case FPE_FLTUND:
                    return 0xC0000093u;
                case FPE_FLTRES:
                    return 0xC000008Fu;
                case FPE_FLTSUB:
                    return 0xC000008Cu;
                // Covers FPE_FLTINV and also a SIGFPE sent by a process, whose si_code names no
                // arithmetic error.
                default:
                    return 0xC0000090u;
            }
        case SIGILL:
            return siCode == ILL_PRVOPC || siCode == ILL_PRVREG ? 0xC0000096u : 0xC000001Du;
        case SIGTRAP:
            return siCode == TRAP_TRACE ? 0x80000004u : 0x80000003u;
        // SIGABRT ends here, as does a signal outside the handled set.
        default:
            return kFatalAppExit;
    }
}

const char* ExceptionName(std::uint32_t code) {
    for (const NamedCode& entry : kNames) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return nullptr;
}

void ReadFault(int signal, const siginfo_t* info, const void* ucontext, FaultInfo& fault) {
    // Clears what an earlier fault left, since the steps below may skip fields when `info` or
    // `ucontext` is null.
    fault = FaultInfo{};
    fault.signal = signal;
    ReadRegisters(ucontext, fault.registers);
    int siCode = info != nullptr ? info->si_code : 0;
    std::uintptr_t dataAddress =
        info != nullptr ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
    fault.code = ExceptionCodeFor(signal, siCode, dataAddress, fault.registers.sp);
    fault.address = fault.registers.ip;
    const char* name = ExceptionName(fault.code);
    if (name == nullptr) {
        name = ::sigdescr_np(signal);  // a static text: safe here
    }
    fault.name = name != nullptr ? name : "";
}

void InstallFaultHandler(FaultHandler handler) {
    if (gInstalled) {
        return;
    }
    // Made before the handlers go in, because SA_ONSTACK has an effect only on a thread that
    // already has an alternate stack.
    gSignalStack = std::make_unique<SignalStack>();
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // An empty mask still leaves the signal being handled blocked, but a different fault inside
    // the handler can interrupt it.
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        ::sigaction(kSignals[i], &action, &gPrevious[i]);
    }
    gInstalled = true;
}

void UninstallFaultHandler() {
    if (!gInstalled) {
        return;
    }
    // The old actions go back before the signal stack is released, so our handler is no longer
    // installed when its stack goes.
    for (int i = 0; i < kSignalCount; ++i) {
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    }
    gInstalled = false;
    // Made on another thread, it stays with that thread (see SignalStack).
    gSignalStack.reset();
}

bool FaultHandlerInstalled() {
    return gInstalled;
}

void PassFaultOn(int signal, siginfo_t* info, void* ucontext) {
    // A signal outside kSignals has no slot; the null passed for it makes PassSignalOn restore the
    // default action and raise it again.
    const int slot = SlotOf(signal);
    PassSignalOn(slot >= 0 ? &gPrevious[slot] : nullptr, signal, info, ucontext);
}

}  // namespace qm::platform
