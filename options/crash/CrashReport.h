#pragma once

#include "options/log/Logger.h"
#include "platform/crash/FaultSignal.h"

namespace qm::options {

// Writes the crash report of `fault` through logger.Write, one piece at a
// time: the exception, the fault address, the registers, then the loaded
// modules and the symbolic call stack (or, without the debug-information
// reader, the plain frame-pointer stack). Safe in a signal handler up to the
// symbolic part, which the debug-information reader needs to allocate for:
// that part gets `symbolTimeLimitMs`, and when it takes longer (a fault
// while the allocator's lock was held never ends) or faults itself, the
// plain stack ends the report instead.
void WriteCrashReport(Logger& logger, const platform::FaultInfo& fault, unsigned symbolTimeLimitMs);

}  // namespace qm::options
