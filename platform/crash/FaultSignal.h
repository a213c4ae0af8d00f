#pragma once

#include <signal.h>

#include <cstdint>

// POSIX signals standing in for the unhandled-exception filter: the faults
// a process dies of, read into the exception code and processor context a
// crash report shows.
namespace qm::platform {

// The registers the report shows, under the x86 names. On x86-64 each
// holds the full 64-bit register (RAX under "EAX" and so on).
struct CpuRegisters {
    std::uint64_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
    std::uint64_t ip = 0, sp = 0, bp = 0, flags = 0;
    std::uint16_t cs = 0, ss = 0, ds = 0, es = 0, fs = 0, gs = 0;
};

struct FaultInfo {
    int signal = 0;
    std::uint32_t code = 0;      // the exception code, e.g. 0xC0000005
    const char* name = "";       // its name, or the signal's description
    std::uintptr_t address = 0;  // the faulting instruction
    CpuRegisters registers;
};

// The exception code for a signal and its si_code. `dataAddress` and
// `stackPointer` tell a stack overflow from another access violation.
std::uint32_t ExceptionCodeFor(int signal, int siCode, std::uintptr_t dataAddress,
                               std::uintptr_t stackPointer);
// The name of a code from the exception table, or null.
const char* ExceptionName(std::uint32_t code);

// Fills `fault` from what the kernel hands a SA_SIGINFO handler.
void ReadFault(int signal, const siginfo_t* info, const void* ucontext, FaultInfo& fault);

using FaultHandler = void (*)(int, siginfo_t*, void*);

// Installs `handler` for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP and
// SIGABRT (on an alternate stack, so a stack overflow can still be
// reported: one for the installing thread, as every platform::Thread has
// one of its own) and remembers what was there before.
// Call while no other thread changes these signals.
void InstallFaultHandler(FaultHandler handler);
// Puts the remembered actions back.
void UninstallFaultHandler();
bool FaultHandlerInstalled();

// After the report: calls the handler that was installed before, or, when
// there was none, restores the default action and raises the signal again,
// so the process ends as it would have without us.
void PassFaultOn(int signal, siginfo_t* info, void* ucontext);

}  // namespace qm::platform
