/*
 * Lays out lists, search trees and text for a scripted debugger, so that the evaluators under test
 * can follow links such as _Head and _Next. The container builders write fields at fixed offsets
 * from a base address within one WithMemory call and hand back the addresses a test later compares
 * with. TreeBuilder does the recursive part of AddTree and shares its base and nil address. Text
 * is not laid out in memory but scripted as ready replies to read expressions.
 */
#include "ScriptedContainers.h"

#include "stlview/evaluator/ContainerExpressions.h"

namespace qm::stlview::test {

using host::standin::ScriptedDebugger;
using host::standin::ScriptedMemory;

std::string Pointer(std::uint64_t address) {
    return host::standin::FormatPointer(address);
}

ScriptedList AddList(ScriptedDebugger& debugger, const std::string& name,
                     const std::vector<std::string>& values, std::uint64_t base) {
    ScriptedList list;
    list.head = base + 0x100;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // With the default base 0x10000, three values give nodes at 0x10200, 0x10220 and 0x10240.
        list.nodes.push_back(base + 0x200 + 0x20 * i);
    }
    debugger.WithMemory([&](ScriptedMemory& memory) {
        memory.SetVariable(name, base);
        memory.SetField(base, "_Head", Pointer(list.head));
        memory.SetField(base, "_Size", std::to_string(values.size()));
        memory.SetField(list.head, "_Value", "-1");
        std::uint64_t previous = list.head;
        for (std::size_t i = 0; i < values.size(); ++i) {
            memory.SetField(previous, "_Next", Pointer(list.nodes[i]));
            memory.SetField(list.nodes[i], "_Value", values[i]);
            previous = list.nodes[i];
        }
        // Closes the ring. With no values previous is still the head, so an empty list's head
        // points to itself.
        memory.SetField(previous, "_Next", Pointer(list.head));
    });
    return list;
}

namespace {
struct TreeBuilder {
    ScriptedMemory& memory;
    const std::vector<TreeEntry>& sorted;
    std::uint64_t base;
    std::uint64_t nil;

    // Addresses go by position in sorted order, not by depth, so Node(0) is the leftmost node and
    // Node(size - 1) the rightmost.
    std::uint64_t Node(std::size_t i) const { return base + 0x1000 + 0x40 * i; }

    // Makes the middle of the half-open range [lo, hi) a node and builds both halves below it.
    // Three entries give entry 1 as root at base + 0x1040, with entries 0 and 2 at base + 0x1000
    // and base + 0x1080. An empty range yields the shared nil, which is how leaves get their
    // links.
    std::uint64_t Build(std::size_t lo, std::size_t hi, std::uint64_t parent) {
        if (lo >= hi) {
            return nil;
        }
        std::size_t mid = lo + (hi - lo) / 2;
        std::uint64_t node = Node(mid);
        memory.SetField(node, "_Parent", Pointer(parent));
        memory.SetField(node, "_Left", Pointer(Build(lo, mid, node)));
        memory.SetField(node, "_Right", Pointer(Build(mid + 1, hi, node)));
        const TreeEntry& entry = sorted[mid];
        if (entry.second) {
            std::uint64_t value = node + 0x20;
            memory.SetStruct(node, "_Value", value);
            memory.SetField(value, "first", entry.first);
            memory.SetField(value, "second", *entry.second);
        } else {
            memory.SetField(node, "_Value", entry.first);
        }
        return node;
    }
};
}  // namespace

ScriptedTree AddTree(ScriptedDebugger& debugger, const std::string& name,
                     const std::vector<TreeEntry>& sorted, const std::string& multi, bool withNil,
                     std::uint64_t base) {
    ScriptedTree tree;
    tree.head = base + 0x100;
    tree.nil = base + 0x200;
    debugger.WithMemory([&](ScriptedMemory& memory) {
        memory.SetVariable(name, base);
        std::uint64_t tr = base + 0x10;
        memory.SetStruct(base, "_Tr", tr);
        memory.SetField(tr, "_Head", Pointer(tree.head));
        memory.SetField(tr, "_Multi", multi);
        memory.SetField(tr, "_Size", std::to_string(sorted.size()));
        // Leaves point to the nil node in either case; without the member it can still be reached
        // as the leftmost node's left child.
        if (withNil) {
            memory.SetField(tr, "_Nil", Pointer(tree.nil));
        }
        for (const char* field : {"_Left", "_Parent", "_Right"}) {
            memory.SetField(tree.nil, field, "0x0");
        }
        TreeBuilder builder{memory, sorted, base, tree.nil};
        std::uint64_t root = builder.Build(0, sorted.size(), tree.head);
        memory.SetField(tree.head, "_Parent", Pointer(root));
        // An empty tree's head is its own leftmost and rightmost node, while its _Parent holds the
        // nil that the empty Build returned.
        if (sorted.empty()) {
            memory.SetField(tree.head, "_Left", Pointer(tree.head));
            memory.SetField(tree.head, "_Right", Pointer(tree.head));
            tree.leftmost = tree.head;
        } else {
            tree.leftmost = builder.Node(0);
            memory.SetField(tree.head, "_Left", Pointer(tree.leftmost));
            memory.SetField(tree.head, "_Right", Pointer(builder.Node(sorted.size() - 1)));
        }
    });
    return tree;
}

void AddTextReplies(ScriptedDebugger& debugger, const std::string& pattern, const std::string& name,
                    const std::string& text) {
    // For 250 characters the offsets are 0, 100, 200 and 300, the last with an empty string.
    // substr throws when it starts beyond the end, hence the comparison with the size first.
    for (std::size_t offset = 0; offset <= text.size() + 100; offset += 100) {
        std::string part = offset < text.size() ? text.substr(offset, 100) : std::string();
        debugger.SetReply(expr::FormatReadPattern(pattern, name, static_cast<long long>(offset)),
                          "\"" + part + "\"");
    }
    // Where a length scan lands after the last, shorter piece.
    debugger.SetReply(expr::FormatReadPattern(pattern, name, static_cast<long long>(text.size())),
                      "\"\"");
}

}  // namespace qm::stlview::test
