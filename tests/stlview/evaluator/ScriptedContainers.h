#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/standin/debugger/ScriptedDebugger.h"

// Old-library containers laid out in the scripted debugger's memory, so the
// walks' paths and parked pointers resolve as they would in a debuggee.
namespace qm::stlview::test {

struct ScriptedList {
    std::uint64_t head = 0;
    std::vector<std::uint64_t> nodes;
};

ScriptedList AddList(host::standin::ScriptedDebugger& debugger, const std::string& name,
                     const std::vector<std::string>& values, std::uint64_t base = 0x10000);

struct TreeEntry {
    std::string first;
    std::optional<std::string> second;  // nothing: a set element
};

struct ScriptedTree {
    std::uint64_t head = 0;
    std::uint64_t nil = 0;
    std::uint64_t leftmost = 0;
};

// A balanced tree over `sorted`. `multi` is the text of _Tr._Multi;
// without `withNil` the tree has no _Nil member.
ScriptedTree AddTree(host::standin::ScriptedDebugger& debugger, const std::string& name,
                     const std::vector<TreeEntry>& sorted, const std::string& multi,
                     bool withNil = true, std::uint64_t base = 0x100000);

// Replies of a read pattern over `text`, 100 characters per offset as the
// debugger prints them, and the empty string at its end (for the scan).
void AddTextReplies(host::standin::ScriptedDebugger& debugger, const std::string& pattern,
                    const std::string& name, const std::string& text);

std::string Pointer(std::uint64_t address);

}  // namespace qm::stlview::test
