/*
 * Builds the text of the gdb commands that define and drive the snapshot walk; each function
 * returns a string and leaves sending it to the caller. The Python source is wrapped twice to fit
 * in one command: as a Python literal for exec, then as an MI string. A walk is begun by the start
 * command, continued by node address and dropped by the end command.
 */
#include "host/standin/debugger/GdbSnapshotCommand.h"

#include <cstdio>

#include "host/standin/debugger/GdbMiOutput.h"

namespace qm::res {
// python/snapshot.py, compiled in.
extern const char kGdbSnapshotPython[];
}  // namespace qm::res

namespace qm::host::standin::snapshot {

namespace {

// Line feeds become the two characters \n, so a script of many lines stays on one command line and
// exec still sees its lines.
std::string PythonLiteral(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}
}  // namespace

// The bounds come before the script, so both names are already set when its code runs.
std::string Python() {
    // The bounds of a walk, defined here once for both sides.
    return "_qm_pending = " + std::to_string(kMaxPending) +
           "\n_qm_seen = " + std::to_string(kMaxSeen) + "\n" + res::kGdbSnapshotPython;
}

std::string DefineCommand() {
    return "-interpreter-exec console " + MiQuote("python exec(" + PythonLiteral(Python()) + ")");
}

std::string StartCommand(const std::string& root, const std::string& prefer,
                         const std::set<std::string>& printed) {
    std::string command = "-qm-snapshot start " + std::to_string(kBatch) + " " + MiArgument(root) +
                          " " + MiArgument(prefer);
    for (const auto& path : printed) {
        command += " " + MiArgument(path);
    }
    return command;
}

// The batch size is decimal but the address is bare hex: 4096 is sent as 1000, without 0x.
std::string MoreCommand(std::uint64_t address) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(address));
    return "-qm-snapshot more " + std::to_string(kBatch) + " " + hex;
}

std::string EndCommand() {
    return "-qm-snapshot end";
}

std::string ElementsCommand(const std::string& pointer, std::uint64_t start, std::uint64_t count) {
    return "-qm-snapshot elements " + MiArgument(pointer) + " " + std::to_string(start) + " " +
           std::to_string(count);
}

std::string BytesCommand(const std::string& pointer, std::uint64_t start, std::uint64_t count) {
    return "-qm-snapshot bytes " + MiArgument(pointer) + " " + std::to_string(start) + " " +
           std::to_string(count);
}

}  // namespace qm::host::standin::snapshot
