#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/standin/debugger/GdbChain.h"

namespace qm::host::standin {

// The nodes of a container as gdb read them, by address, so that chains of
// member accesses through them ("(l)._Head->_Next->_Next->_Value") are
// answered here with the texts gdb prints, instead of one gdb command each.
//
// A chain starts at a root: its base and the "." steps before its first
// "->", evaluated by gdb. Each "->name.sub" step then reads a field of the
// node the pointer before it points to. Anything the snapshot does not hold
// (or holds in doubt) is left to gdb; the snapshot only saves commands and
// never answers differently. It is right while the program's memory stays
// as it was read: the owner drops it on anything else, and passes on the
// writes it lets through (Written).
class GdbSnapshot {
public:
    // A byte range of the program's memory.
    struct Range {
        std::uint64_t start = 0;
        std::uint64_t size = 0;
    };

    enum class Need {
        kAnswer,     // `text` is the answer
        kFailure,    // gdb refused it (a root it could not evaluate)
        kRoot,       // gdb's text for `root` is needed
        kSession,    // the nodes from `root` must be read, following `field` first
        kNode,       // the node at `address` (reached from `root`) must be read
        kUnfetched,  // `field` was not read for its cost; gdb answers this one
        kGdb,        // gdb answers this one
    };
    struct Answer {
        Need need = Need::kGdb;
        std::string text;
        std::string root;
        std::string field;
        std::uint64_t address = 0;
    };
    // `text`, when given, is the chain as written: a link it answers is
    // remembered by it for Recall.
    Answer Lookup(const GdbChain& chain, std::string_view text = {}) const;
    // The answer to "T->name" (or "T->name.sub", parenthesised or not) for a
    // T whose link was answered before, without parsing or walking T again:
    // a walk asks for one step past the last answer, again and again. False
    // when the chain is not one of those or anything but the answer is
    // needed; Lookup then says what.
    bool Recall(std::string_view expression, std::string* text) const;

    // A root's text as gdb printed it (nothing: gdb refused it).
    void SetRoot(const std::string& root, std::optional<std::string> printed);
    // `root` is not a node pointer: its chains go to gdb.
    void RefuseRoot(const std::string& root);
    // Takes in one answer of the snapshot command (GdbSnapshotCommand.h) for
    // nodes reached from `root`; false when it cannot be read.
    bool Load(const std::string& root, std::string_view result);

    // Where a write to `lhs` lands: the snapshot must hold every node on
    // the way (else the Answer says what to read first).
    struct Target {
        std::uint64_t node = 0;
        std::size_t field = 0;
    };
    // `through`, when given, receives the link fields read on the way.
    std::optional<Target> Locate(const GdbChain& lhs, Answer* missing,
                                 std::vector<Target>* through = nullptr) const;
    // gdb wrote `lhs` (located at `target`), printed `printed` and reported
    // the `changed` ranges; false when the snapshot can no longer vouch for
    // what it holds.
    bool Written(const Target& target, const std::string& printed,
                 const std::vector<Range>& changed);
    // The program's bytes behind `target`.
    Range BytesOf(const Target& target) const;
    // Whether `target` is a link whose bytes nothing else held here was
    // read from, so that a write of a pointer to it can be answered here.
    bool IsPrivateLink(const Target& target) const;
    // Puts `printed` into `target` (which IsPrivateLink or gdb reported
    // alone); false when that cannot be vouched for.
    bool Store(const Target& target, const std::string& printed);
    // The text the snapshot holds for `target`.
    const std::string& ValueOf(const Target& target) const;

    void Clear();
    std::size_t NodeCount() const { return nodes_.size(); }
    // About the memory held, in bytes.
    std::size_t Bytes() const { return bytes_; }

private:
    struct Field {
        std::string path;
        char kind = 'V';  // 'L' a link to another node, 'V' a printed value, 'U' not read
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };
    struct Layout {
        std::string type;
        std::uint64_t size = 0;
        std::vector<Field> fields;
    };
    struct Node {
        std::shared_ptr<const Layout> layout;
        bool unreadable = false;
        std::vector<std::string> values;
    };
    struct Root {
        std::optional<std::string> printed;
        // Set for a root whose nodes were read (kind of the session).
        std::string type;
        bool refused = false;
        std::optional<Range> lvalue;
    };

    // Walks `chain` as far as the snapshot goes; the node and field of its
    // last step on success.
    Answer Walk(const GdbChain& chain, Target* last, std::vector<Target>* through) const;
    // Whether any value held here but `target`'s was read from `range`.
    bool Shares(const Range& range, const Target& target) const;
    // The field of `node` (of the root's `type`) at `path`, when it holds a
    // value the snapshot answers with.
    const Field* FieldOf(const Node& node, std::string_view path, const std::string& type,
                         std::size_t* index) const;
    void Remember(std::string_view text, std::string_view link, const std::string& type) const;
    void Forget() const { known_.clear(); }

    std::map<std::string, Root> roots_;
    std::map<std::uint64_t, Node> nodes_;
    // Chains whose answer was a link, by their text without enclosing
    // parentheses: where the link points and the root's node type. Forgotten
    // whenever a root or a value changes.
    struct Known {
        std::uint64_t address = 0;
        const std::string* type = nullptr;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    mutable std::unordered_map<std::string, Known, TextHash, std::equal_to<>> known_;
    std::uint64_t largestNode_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace qm::host::standin
