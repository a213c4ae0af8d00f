#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

// The gdb side of GdbSnapshot: one MI command, defined in gdb's Python at
// start-up, that reads the nodes reachable from a root pointer, some
// thousands per call. It keeps nothing between calls but the current walk
// (the nodes it has read and those still to read), which "start" replaces
// and "end" drops: what it knows of a program's types is learnt afresh for
// every walk.
namespace qm::host::standin::snapshot {

// Nodes read per command: enough to save most commands, few enough that a
// command is over quickly when the walk is stopped.
inline constexpr int kBatch = 4096;
// What one walk of the command keeps at most, whatever the links it follows
// hold: addresses still to read (the oldest go first) and addresses read
// (forgotten all at once; a node reached again is then read again).
inline constexpr std::size_t kMaxPending = 4 * kBatch;
inline constexpr std::size_t kMaxSeen = 1 << 17;

// The Python that defines "-qm-snapshot" (python/snapshot.py with the
// bounds above), for a host that loads it into a gdb of its own making.
std::string Python();
// The same as one console command.
std::string DefineCommand();

// Starts a walk at the node `root` points to, following `prefer` first;
// fields whose printing costs gdb's full printer (chars, bools, enums,
// structs...) are printed only when named in `printed`.
std::string StartCommand(const std::string& root, const std::string& prefer,
                         const std::set<std::string>& printed);
// Reads on, from the node at `address` first.
std::string MoreCommand(std::uint64_t address);
std::string EndCommand();

// The elements of the array `pointer` points to, from `start` on, and the
// bytes of `count` of them, as far as they can be read.
std::string ElementsCommand(const std::string& pointer, std::uint64_t start, std::uint64_t count);
std::string BytesCommand(const std::string& pointer, std::uint64_t start, std::uint64_t count);

}  // namespace qm::host::standin::snapshot
