/*
 * Turns a fault into log text. What needs no debug information goes to the logger first, so it is
 * handed over before the symbolic part, which may hang or fault, begins. That part runs under a
 * guard, and its outcome decides whether the report is complete or the plain stack follows. One
 * writer object serves all steps, also through the walkers' untyped context pointers, and carries
 * a half-built line from call to call.
 */
#include "options/crash/CrashReport.h"

#include <unistd.h>

#include "platform/crash/DwarfSymbols.h"
#include "platform/crash/GuardedCall.h"
#include "platform/crash/LoadedModules.h"
#include "platform/crash/SignalSafeText.h"
#include "platform/crash/StackWalk.h"

namespace qm::options {

using namespace qm::platform;

namespace {

constexpr int W = kPointerDigits;

// Each Put hands the gathered text to the logger as one piece and empties the buffer. Whatever is
// appended through Text() and not yet put stays and leads the next piece.
class ReportWriter {
public:
    explicit ReportWriter(Logger& logger) : logger_(logger) {}
    SignalSafeText& Text() { return text_; }
    void Put() {
        logger_.Write(text_.View());
        text_.Clear();
    }
    void Put(std::string_view text) {
        text_.Text(text);
        Put();
    }
    void AppendLogical(std::uintptr_t address) {
        LogicalAddress where = FindLogicalAddress(address);
        text_.Hex(where.section, 4).Char(':').Hex(where.offset, W).Char(' ').Text(where.path);
    }

    // True until a symbolic frame is written: the first frame holds the faulting instruction
    // itself, the later ones return addresses.
    bool firstFrame = true;

private:
    Logger& logger_;
    SignalSafeText text_;
};

// Besides writing its line this loads the module's symbols, so the modules must be gone through
// before the frames are looked up.
void WriteModule(const char* name, std::uintptr_t bias, void* context) {
    auto& out = *static_cast<ReportWriter*>(context);
    out.Text().Text(name).Char(' ');
    int error = 0;
    if (!DwarfSymbols::LoadModule(name, bias, error)) {
        out.Text().Text(" No symbols found! SymLoadModule failed with error code : ").Dec(error);
    }
    out.Text().Char('\n');
    out.Put();
}

bool WriteSymbolicFrame(const StackFrame& frame, void* context) {
    auto& out = *static_cast<ReportWriter*>(context);
    // A return address points after its call; look up the call itself.
    std::uintptr_t lookup = out.firstFrame ? frame.pc : frame.pc - 1;
    out.firstFrame = false;
    out.Text().Hex(frame.pc, W, false).Text("  ").Hex(frame.frame, W, false).Text("  ");
    char name[512];
    std::uintptr_t displacement = 0;
    if (DwarfSymbols::Symbol(lookup, name, sizeof name, displacement)) {
        // The displacement counts from the lookup address, so the byte taken off is added back:
        // for pc 0x1005 in a function at 0x1000, the lookup at 0x1004 gives 4, and 5 is printed.
        out.Text().Text(name).Char('+').Hex(displacement + (frame.pc - lookup), 1).Char(' ');
    } else {
        out.AppendLogical(frame.pc);
    }
    const char* file = nullptr;
    int line = 0;
    if (DwarfSymbols::SourceLine(lookup, file, line)) {
        out.Text().Text(": file path : ").Text(file).Text("( ").Dec(line).Text(" )");
    }
    out.Text().Char('\n');
    out.Put();
    return true;
}

bool WritePlainFrame(const StackFrame& frame, void* context) {
    auto& out = *static_cast<ReportWriter*>(context);
    out.Text().Hex(frame.pc, W).Text("  ").Hex(frame.frame, W).Text("  ");
    out.AppendLogical(frame.pc);
    out.Text().Char('\n');
    out.Put();
    return true;
}

void WriteRegisters(ReportWriter& out, const CpuRegisters& r) {
    out.Put("\nRegisters:\n");
    out.Text().Text("EAX:").Hex(r.ax, W).Text("\nEBX:").Hex(r.bx, W);
    out.Text().Text("\nECX:").Hex(r.cx, W).Text("\nEDX:").Hex(r.dx, W);
    out.Text().Text("\nESI:").Hex(r.si, W).Text("\nEDI:").Hex(r.di, W).Char('\n');
    out.Put();
    out.Text().Text("CS:EIP:").Hex(r.cs, 4).Char(':').Hex(r.ip, W).Char('\n');
    out.Put();
    out.Text().Text("SS:ESP:").Hex(r.ss, 4).Char(':').Hex(r.sp, W).Text("  EBP:").Hex(r.bp, W);
    out.Text().Char('\n');
    out.Put();
    out.Text().Text("DS:").Hex(r.ds, 4).Text("  ES:").Hex(r.es, 4);
    out.Text().Text("  FS:").Hex(r.fs, 4).Text("  GS:").Hex(r.gs, 4).Char('\n');
    out.Put();
    out.Text().Text("Flags:").Hex(r.flags, 8).Char('\n');
    out.Put();
}

struct SymbolicPart {
    ReportWriter& out;
    std::uintptr_t pc;
    std::uintptr_t fp;
    // Set once the reader has started and before anything is written; if still false after a
    // finished run, no symbolic text went out.
    bool began = false;
};

void WriteSymbolicPart(void* context) {
    auto& part = *static_cast<SymbolicPart*>(context);
    if (!DwarfSymbols::Begin()) {
        return;
    }
    part.began = true;
    ReportWriter& out = part.out;
    out.Put("\nModules in memory:\n");
    ForEachModule(WriteModule, &out);
    out.Put("\nCall stack:\n");
    out.Put("Address   Frame\n");
    // The frame pointers are followed only when the unwinder's walk reports failure.
    if (!WalkUnwinder(part.pc, WriteSymbolicFrame, &out)) {
        WalkFramePointers(part.pc, part.fp, WriteSymbolicFrame, &out);
    }
    DwarfSymbols::End();
    out.Put("\n");
}

void WritePlainStack(ReportWriter& out, std::uintptr_t pc, std::uintptr_t fp) {
    out.Put("\nCall stack:\n");
    out.Put("Address   Frame     Logical addr  Module\n");
    WalkFramePointers(pc, fp, WritePlainFrame, &out);
}

}  // namespace

void WriteCrashReport(Logger& logger, const FaultInfo& fault, unsigned symbolTimeLimitMs) {
    ReportWriter out(logger);
    out.Put("\n-= EXCEPTION LOGGING OR APPLICATION FAULT PROCEDURE =-\n");
    out.Text().Text("Exception code: ").Hex(fault.code, 8).Char(' ').Text(fault.name).Char('\n');
    out.Put();
    out.Text().Text("Fault address:  ").Hex(fault.address, W).Char(' ');
    // The section has two digits here but four in the stack lines, so AppendLogical does not fit.
    LogicalAddress where = FindLogicalAddress(fault.address);
    out.Text().Hex(where.section, 2).Char(':').Hex(where.offset, W).Char(' ').Text(where.path);
    out.Text().Char('\n');
    out.Put();
    WriteRegisters(out, fault.registers);

    const std::uintptr_t pc = fault.registers.ip;
    const std::uintptr_t fp = fault.registers.bp;
    if (DwarfSymbols::Loaded()) {
        SymbolicPart part{out, pc, fp};
        GuardedResult result = RunGuarded(symbolTimeLimitMs, WriteSymbolicPart, &part);
        // A cut can come in the middle of a line; what is pending is dropped so that the message
        // does not run on from it.
        if (result != GuardedResult::kFinished) {
            // Cut short (the fault came while the allocator's lock was held,
            // or inside the allocator): what the frame pointers tell still
            // ends the report.
            out.Text().Clear();
            out.Put(result == GuardedResult::kTimedOut
                        ? "\nThe symbol lookup took too long; the call stack without symbols "
                          "follows.\n"
                        : "\nThe symbol lookup failed; the call stack without symbols follows.\n");
            WritePlainStack(out, pc, fp);
            return;
        }
        // Finished without having begun means the reader could not start, so the plain stack below
        // takes its place.
        if (part.began) {
            return;
        }
    }
    // Goes to standard error, not into the log; the length leaves out the closing null character.
    static constexpr char kMissing[] = "IMAGEHLP.DLL or its exported procs not found\n";
    (void)!::write(STDERR_FILENO, kMissing, sizeof kMissing - 1);  // the debugger's output
    WritePlainStack(out, pc, fp);
}

}  // namespace qm::options
