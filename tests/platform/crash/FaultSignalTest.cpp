/*
 * Checks how POSIX signals are translated to Windows exception codes and names, how the fault
 * handler is installed and removed, and how report text is built in a fixed buffer.
 * ExceptionCodeFor gives the code, ExceptionName its name, and ReadFault fills a FaultInfo from
 * the data a signal handler receives.
 */
#include <gtest/gtest.h>

#include "platform/crash/FaultSignal.h"
#include "platform/crash/SignalSafeText.h"

namespace qm::platform {
namespace {

TEST(FaultSignalTest, SignalsMapToExceptionCodes) {
    struct Case {
        int signal;
        int siCode;
        std::uintptr_t address;
        std::uintptr_t sp;
        std::uint32_t code;
        const char* name;
    };
    // A SIGSEGV is judged with the stack pointer as well. In the second row the address lies 0x100
    // bytes below sp and counts as a stack overflow, while 0x10 in the first row is far from the
    // stack and is an access violation.
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0x10, 0x7ff000000000, 0xC0000005u, "ACCESS_VIOLATION"},
        {SIGSEGV, SEGV_ACCERR, 0x7fefffffff00, 0x7ff000000000, 0xC00000FDu, "STACK_OVERFLOW"},
        {SIGBUS, BUS_ADRALN, 0x11, 0, 0x80000002u, "DATATYPE_MISALIGNMENT"},
        {SIGBUS, BUS_ADRERR, 0x1000, 0, 0xC0000006u, "IN_PAGE_ERROR"},
        {SIGFPE, FPE_INTDIV, 0, 0, 0xC0000094u, "INT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_INTOVF, 0, 0, 0xC0000095u, "INT_OVERFLOW"},
        {SIGFPE, FPE_FLTDIV, 0, 0, 0xC000008Eu, "FLT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_FLTINV, 0, 0, 0xC0000090u, "FLT_INVALID_OPERATION"},
        {SIGFPE, FPE_FLTUND, 0, 0, 0xC0000093u, "FLT_UNDERFLOW"},
        {SIGILL, ILL_ILLOPN, 0, 0, 0xC000001Du, "ILLEGAL_INSTRUCTION"},
        {SIGILL, ILL_PRVOPC, 0, 0, 0xC0000096u, "PRIV_INSTRUCTION"},
        {SIGTRAP, TRAP_BRKPT, 0, 0, 0x80000003u, "BREAKPOINT"},
        {SIGTRAP, TRAP_TRACE, 0, 0, 0x80000004u, "SINGLE_STEP"},
        {SIGABRT, SI_TKILL, 0, 0, 0x40000015u, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::uint32_t code = ExceptionCodeFor(c.signal, c.siCode, c.address, c.sp);
        EXPECT_EQ(code, c.code);
        const char* name = ExceptionName(code);
        // An abort has a code but no exception name, so ExceptionName returns null and callers
        // must be ready for that.
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr);
        } else {
            ASSERT_NE(name, nullptr);
            EXPECT_STREQ(name, c.name);
        }
    }
}

// With no exception name for the code, ReadFault falls back on the system's description of the
// signal. It also has to cope with a null third argument.
TEST(FaultSignalTest, AnAbortShowsTheSignalsDescription) {
    siginfo_t info{};
    info.si_code = SI_TKILL;
    FaultInfo fault;
    ReadFault(SIGABRT, &info, nullptr, fault);
    EXPECT_EQ(fault.code, 0x40000015u);
    EXPECT_STREQ(fault.name, "Aborted");
}

TEST(FaultSignalTest, InstallRemembersAndRestoresThePreviousAction) {
    struct sigaction before {};
    // A null new action makes sigaction a pure query, so the state is recorded without changing
    // it.
    ASSERT_EQ(::sigaction(SIGSEGV, nullptr, &before), 0);
    InstallFaultHandler([](int, siginfo_t*, void*) {});
    struct sigaction during {};
    ::sigaction(SIGSEGV, nullptr, &during);
    EXPECT_NE(during.sa_sigaction, before.sa_sigaction);
    EXPECT_TRUE(FaultHandlerInstalled());
    UninstallFaultHandler();
    struct sigaction after {};
    ::sigaction(SIGSEGV, nullptr, &after);
    // The earlier handler must be back, not merely the default, so that a handler set by the test
    // runner or a sanitizer survives.
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    EXPECT_FALSE(FaultHandlerInstalled());
}

TEST(SignalSafeTextTest, FormatsLikePrintf) {
    SignalSafeText text;
    // The second argument of Hex is a minimum width, not a limit: 0x2a at width 4 gives 002A, and
    // 0xabc at width 2 keeps its three digits. The third switches to lower case.
    text.Hex(0xC0000005u, 8).Char(' ').Hex(0x2a, 4).Char(' ').Hex(0xabc, 2, false).Char(' ');
    text.Dec(-42).Char(' ').Dec(0).Char(' ').Hex(0, 1);
    EXPECT_EQ(text.View(), "C0000005 002A abc -42 0 0");
    text.Clear();
    // Ten characters more than fit are dropped without an error, as the buffer does not grow.
    text.Text(std::string(SignalSafeText::kCapacity + 10, 'x'));
    EXPECT_EQ(text.View().size(), SignalSafeText::kCapacity);
}

}  // namespace
}  // namespace qm::platform
