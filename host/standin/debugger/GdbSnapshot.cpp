/*
 * Keeps a copy of linked nodes read from the program and answers member chains from it. Load turns
 * the snapshot command's reply into nodes keyed by address, which share a layout of their fields,
 * and into a root that gives the start pointer and node type. Walk follows a chain from its root
 * through link fields, and when it cannot finish says what is lacking. Recall is the short way,
 * starting from a link that an earlier Lookup or Recall remembered. For writes, Locate finds the
 * field, and Store or Written updates the copy if no other held value lies on the same bytes.
 */
#include "host/standin/debugger/GdbSnapshot.h"

#include <algorithm>
#include <charconv>

#include "platform/text/Ascii.h"

namespace qm::host::standin {

namespace {
// The command writes addresses and sizes as bare digits, links after "0x".
std::uint64_t Hex(std::string_view text) {
    // The prefix has to go because from_chars does not accept "0x" in base 16. Parsing stops at
    // the first other character, so "0x55d0 <sym>" gives 0x55d0, and text without digits gives 0,
    // which the callers treat as a null pointer.
    if (text.substr(0, 2) == "0x") {
        text.remove_prefix(2);
    }
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

std::uint64_t Number(std::string_view text) {
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 10);
    return value;
}

// "name" or "name.sub...": a field path as the command lists them.
bool IsFieldPath(std::string_view path) {
    // `start` is true while a name still has to begin, so "a.b2" passes, while "", ".a", "a..b",
    // "a." and "a.2" fail.
    bool start = true;
    for (char c : path) {
        if (c == '.' && !start) {
            start = true;
        } else if (platform::IsAsciiAlpha(c) || c == '_' || (!start && platform::IsAsciiDigit(c))) {
            start = false;
        } else {
            return false;
        }
    }
    return !start;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t tab = line.find('\t', start);
        // With no tab left the count is still larger than the rest of the line, and substr cuts it
        // to the end. An empty line gives one empty part, so the first part can be looked at
        // without a test.
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) {
            return parts;
        }
        start = tab + 1;
    }
}

// The command escapes backslash, tab and line feed inside values.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out.push_back(text[i]);
            continue;
        }
        char e = text[++i];
        out.push_back(e == 't' ? '\t' : e == 'n' ? '\n' : e);
    }
    return out;
}

bool Overlap(std::uint64_t start, std::uint64_t size, const GdbSnapshot::Range& range) {
    // The ranges are half open: 8 bytes at 0x10 and 8 bytes at 0x18 touch but do not overlap.
    return start < range.start + range.size && range.start < start + size;
}

// A value that could not be printed the way gdb prints it alone.
constexpr char kAskGdb = '\x01';
}  // namespace

GdbSnapshot::Answer GdbSnapshot::Lookup(const GdbChain& chain, std::string_view text) const {
    Target last;
    // All ones stands for "no node". Walk leaves it in place when the answer is the root's own
    // value, which has no field to look at.
    last.node = ~std::uint64_t{0};
    Answer answer = Walk(chain, &last, nullptr);
    if (!text.empty() && answer.need == Need::kAnswer && last.node != ~std::uint64_t{0}) {
        const Node& node = nodes_.at(last.node);
        // A link's value is the address of another node, so it is worth remembering as the start
        // of a later Recall.
        if (node.layout->fields[last.field].kind == 'L') {
            Remember(text, answer.text, roots_.at(answer.root).type);
        }
    }
    return answer;
}

void GdbSnapshot::Remember(std::string_view text, std::string_view link,
                           const std::string& type) const {
    if (known_.size() >= (std::size_t{1} << 10)) {
        known_.clear();  // a walk needs only its last few (a tree's: its path)
    }
    // The entry points at the type string inside roots_, so it is good only as long as that root
    // is there. Code that replaces or erases roots calls Forget first.
    known_.insert_or_assign(std::string(Unparenthesised(text)), Known{Hex(link), &type});
}

bool GdbSnapshot::Recall(std::string_view expression, std::string* text) const {
    expression = Unparenthesised(expression);
    // "p->a->b" is split at the last arrow: "p->a" must be a remembered link, and "b" is looked up
    // in the node it leads to. The path test rejects text such as "p->a+1". False says nothing
    // about the value, just that this short way does not apply.
    std::size_t arrow = expression.rfind("->");
    if (arrow == std::string_view::npos || !IsFieldPath(expression.substr(arrow + 2))) {
        return false;
    }
    auto known = known_.find(Unparenthesised(expression.substr(0, arrow)));
    if (known == known_.end() || known->second.address == 0) {
        return false;
    }
    auto node = nodes_.find(known->second.address);
    if (node == nodes_.end()) {
        return false;
    }
    std::size_t k = 0;
    const Field* field =
        FieldOf(node->second, expression.substr(arrow + 2), *known->second.type, &k);
    if (field == nullptr) {
        return false;
    }
    const std::string& value = node->second.values[k];
    *text = value;
    if (field->kind == 'L') {
        // Remember may empty known_ and so end the entry used here. The value and the type passed
        // on live in the node and the root, not in that entry.
        Remember(expression, value, *known->second.type);
    }
    return true;
}

const GdbSnapshot::Field* GdbSnapshot::FieldOf(const Node& node, std::string_view path,
                                               const std::string& type, std::size_t* index) const {
    // Without this test a node loaded under another type could answer for a field that merely has
    // the same path.
    if (node.unreadable || node.layout->type != type) {
        return nullptr;
    }
    const auto& fields = node.layout->fields;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (fields[k].path == path) {
            const std::string& value = node.values[k];
            // The field is listed, but its value was not fetched or is marked as one for gdb to
            // print, so there is no text to give.
            if (fields[k].kind == 'U' || (!value.empty() && value[0] == kAskGdb)) {
                return nullptr;
            }
            *index = k;
            return &fields[k];
        }
    }
    return nullptr;
}

GdbSnapshot::Answer GdbSnapshot::Walk(const GdbChain& chain, Target* last,
                                      std::vector<Target>* through) const {
    Answer answer;
    std::size_t first = 0;
    // The root is the base with the "." steps before the first arrow. For base "m" and steps ".h",
    // "->l", ".x", "->y" the root is "m.h", and the fields followed are "l.x" and then "y".
    while (first < chain.steps.size() && chain.steps[first].rfind("->", 0) != 0) {
        ++first;
    }
    std::string rootText = chain.base;
    for (std::size_t i = 0; i < first; ++i) {
        rootText += chain.steps[i];
    }
    answer.root = rootText;
    auto root = roots_.find(rootText);
    // With no arrow the chain is the root itself. A root that is held but has no printed text is
    // one that gave no value, which differs from a root never asked for.
    if (first == chain.steps.size()) {
        if (root == roots_.end()) {
            answer.need = Need::kRoot;
        } else if (root->second.printed) {
            answer.need = Need::kAnswer;
            answer.text = *root->second.printed;
        } else {
            answer.need = Need::kFailure;
        }
        return answer;
    }
    if (root != roots_.end() && root->second.refused) {
        return answer;  // kGdb
    }
    // A root set by SetRoot alone has no type, so its nodes cannot be followed yet. The first
    // field goes into the answer so that the caller knows what is wanted.
    if (root == roots_.end() || root->second.type.empty()) {
        answer.need = Need::kSession;
        answer.field = chain.steps[first].substr(2);
        return answer;
    }
    const std::string& type = root->second.type;
    std::uint64_t address = Hex(*root->second.printed);
    for (std::size_t i = first; i < chain.steps.size();) {
        std::string path = chain.steps[i].substr(2);
        std::size_t j = i + 1;
        // Embedded members are joined to the field before them, since layouts list "l.x" as one
        // path with one offset.
        for (; j < chain.steps.size() && chain.steps[j][0] == '.'; ++j) {
            path += chain.steps[j];
        }
        if (address == 0) {
            return answer;  // gdb says what a null pointer gives
        }
        auto node = nodes_.find(address);
        if (node == nodes_.end()) {
            answer.need = Need::kNode;
            answer.address = address;
            return answer;
        }
        const Node& n = node->second;
        // A link is taken to lead to a node of the root's type, so one type holds for the whole
        // walk.
        if (n.unreadable || n.layout->type != type) {
            return answer;
        }
        std::size_t k = 0;
        const auto& fields = n.layout->fields;
        while (k < fields.size() && fields[k].path != path) {
            ++k;
        }
        if (k == fields.size()) {
            return answer;  // a member it did not list (static, inherited, deeper)
        }
        if (fields[k].kind == 'U') {
            answer.need = Need::kUnfetched;
            answer.field = path;
            return answer;
        }
        const std::string& value = n.values[k];
        if (!value.empty() && value[0] == kAskGdb) {
            return answer;
        }
        if (j < chain.steps.size()) {
            if (fields[k].kind != 'L') {
                return answer;  // a pointer to something other than a node
            }
            if (through) {
                // Records the link fields the chain passes on its way, without the final field,
                // which goes to `last`.
                through->push_back(Target{address, k});
            }
            address = Hex(value);
        } else {
            if (last) {
                *last = Target{address, k};
            }
            answer.need = Need::kAnswer;
            answer.text = value;
            return answer;
        }
        i = j;
    }
    return answer;
}

void GdbSnapshot::SetRoot(const std::string& root, std::optional<std::string> printed) {
    // Forget runs before roots_ changes here and in the other writers, because remembered links
    // refer to its entries.
    Forget();
    roots_[root].printed = std::move(printed);
}

void GdbSnapshot::RefuseRoot(const std::string& root) {
    Forget();
    roots_[root].refused = true;
}

bool GdbSnapshot::Load(const std::string& root, std::string_view result) {
    // Reply lines are told apart by their first part. "r" is the root's printed pointer with the
    // address and size of its storage, "t" a type with its size and then path, kind, offset and
    // size for each field, "n" a node's address and values, and "x" the address of an unreadable
    // node. A "t" line holds for the nodes after it, so a node before any "t" line fails the load.
    std::shared_ptr<Layout> layout;
    std::optional<Root> started;
    for (std::size_t start = 0; start < result.size();) {
        std::size_t end = result.find('\n', start);
        std::string_view line = result.substr(start, end - start);
        start = end == std::string_view::npos ? result.size() : end + 1;
        auto parts = SplitTabs(line);
        if (parts[0] == "r" && parts.size() == 4) {
            started.emplace();
            started->printed = std::string(parts[1]);
            // An empty address means the root's storage is not known; Store later drops such a
            // root.
            if (!parts[2].empty()) {
                started->lvalue = Range{Hex(parts[2]), Number(parts[3])};
            }
        } else if (parts[0] == "t" && parts.size() >= 3 && (parts.size() - 3) % 4 == 0) {
            layout = std::make_shared<Layout>();
            layout->type = std::string(parts[1]);
            layout->size = Number(parts[2]);
            for (std::size_t i = 3; i < parts.size(); i += 4) {
                layout->fields.push_back(Field{std::string(parts[i]), parts[i + 1][0],
                                               Number(parts[i + 2]), Number(parts[i + 3])});
            }
            // Shares uses the largest size to know how far back a node that reaches into a range
            // can start.
            largestNode_ = std::max(largestNode_, layout->size);
        } else if ((parts[0] == "n" || parts[0] == "x") && layout && parts.size() >= 2) {
            Node node;
            node.layout = layout;
            node.unreadable = parts[0] == "x";
            if (!node.unreadable) {
                // Values are matched to fields by position, so the counts must agree: 3 fields
                // need 5 parts, the letter and the address included. Fields that were not fetched
                // hold a place too.
                if (parts.size() != layout->fields.size() + 2) {
                    return false;
                }
                for (std::size_t i = 2; i < parts.size(); ++i) {
                    node.values.push_back(Unescape(parts[i]));
                    bytes_ += node.values.back().capacity() + sizeof(std::string);
                }
            }
            bytes_ += sizeof(Node) + 64;  // and the map's own node
            // An address already held keeps its present node, as emplace does not replace.
            nodes_.emplace(Hex(parts[1]), std::move(node));
        } else if (!line.empty()) {
            return false;
        }
    }
    // A reply without an "r" line adds nodes and leaves the roots alone. The root is stored last,
    // so a reply that fails on the way never installs one, though nodes read before the bad line
    // stay.
    if (started) {
        if (!layout) {
            return false;
        }
        started->type = layout->type;
        Forget();
        roots_[root] = std::move(*started);
    }
    return true;
}

std::optional<GdbSnapshot::Target> GdbSnapshot::Locate(const GdbChain& lhs, Answer* missing,
                                                       std::vector<Target>* through) const {
    Target target;
    target.node = ~std::uint64_t{0};
    Answer answer = Walk(lhs, &target, through);
    // A target needs both an answer and a node. A chain that ends at its root has an answer but no
    // field here that a write could update.
    if (answer.need == Need::kAnswer && target.node != ~std::uint64_t{0}) {
        return target;
    }
    if (answer.need == Need::kAnswer || answer.need == Need::kFailure ||
        answer.need == Need::kRoot) {
        answer.need = Need::kGdb;  // a write to a root: its memory is not known here
    }
    *missing = std::move(answer);
    return std::nullopt;
}

GdbSnapshot::Range GdbSnapshot::BytesOf(const Target& target) const {
    const Field& field = nodes_.at(target.node).layout->fields[target.field];
    // A field at offset 16 of the node at 0x1000, 8 bytes long, covers 0x1010 up to but not
    // including 0x1018.
    return Range{target.node + field.offset, field.size};
}

const std::string& GdbSnapshot::ValueOf(const Target& target) const {
    return nodes_.at(target.node).values[target.field];
}

bool GdbSnapshot::Shares(const Range& range, const Target& target) const {
    // Nodes are sorted by address, so the scan can begin one largest node before the range: for a
    // range at 0x1000 and a largest node of 0x40 it begins at 0xfc0. The test keeps the
    // subtraction from wrapping near address zero.
    std::uint64_t from = range.start > largestNode_ ? range.start - largestNode_ : 0;
    for (auto it = nodes_.lower_bound(from);
         it != nodes_.end() && it->first < range.start + range.size; ++it) {
        const Node& node = it->second;
        if (!Overlap(it->first, node.layout->size, range)) {
            continue;
        }
        // Nothing is known about what an unreadable node holds, so touching it counts as sharing.
        if (node.unreadable) {
            return true;
        }
        const auto& fields = node.layout->fields;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            // The written field always overlaps itself and is left out. Unfetched fields are
            // skipped because no copy of theirs could go stale.
            bool mine = it->first == target.node && k == target.field;
            if (!mine && fields[k].kind != 'U' &&
                Overlap(it->first + fields[k].offset, fields[k].size, range)) {
                return true;
            }
        }
    }
    for (const auto& [text, root] : roots_) {
        // A root pointer stored in these bytes would change with the write while its printed text
        // here stayed old.
        if (root.lvalue && Overlap(root.lvalue->start, root.lvalue->size, range)) {
            return true;
        }
    }
    return false;
}

bool GdbSnapshot::IsPrivateLink(const Target& target) const {
    const Field& field = nodes_.at(target.node).layout->fields[target.field];
    // True for a link of at most 8 bytes whose memory no other held value shares, so that changing
    // it leaves the rest of the snapshot right.
    return field.kind == 'L' && field.size <= 8 && !Shares(BytesOf(target), target);
}

bool GdbSnapshot::Store(const Target& target, const std::string& printed) {
    Node& node = nodes_.at(target.node);
    const Field& field = node.layout->fields[target.field];
    std::string value = printed;
    if (field.kind == 'L') {
        // gdb may print more than the address, and links are held as the bare number: "0x55d0
        // <sym>" is cut to "0x55d0". Text that does not begin with "0x" and a hex digit is
        // refused.
        std::size_t end = 2;
        while (end < value.size() && platform::IsAsciiHexDigit(value[end])) {
            ++end;
        }
        if (value.rfind("0x", 0) != 0 || end == 2) {
            return false;
        }
        value.resize(end);
    }
    // Both refusals come before the first change, so on false the snapshot is as it was.
    if (Shares(BytesOf(target), target)) {
        return false;
    }
    Forget();
    // Nodes keep their places when a link changes. The next walk through this field simply goes on
    // from the new address, and asks for that node if it is not held.
    node.values[target.field] = std::move(value);
    // Roots evaluated alone may live anywhere; only those whose memory is
    // known stay.
    for (auto it = roots_.begin(); it != roots_.end();) {
        bool known = !it->second.type.empty() && it->second.lvalue;
        // Refused roots stay because the refusal does not rest on a value. Erasing gives the next
        // iterator, so the loop goes on without touching the removed entry.
        it = known || it->second.refused ? std::next(it) : roots_.erase(it);
    }
    return true;
}

bool GdbSnapshot::Written(const Target& target, const std::string& printed,
                          const std::vector<Range>& changed) {
    // The one reported change must match the field exactly: for 8 bytes at 0x1010, a report of 4
    // bytes there, or of a second range, is turned down and nothing is updated.
    Range bytes = BytesOf(target);
    if (changed.size() != 1 || changed[0].start != bytes.start || changed[0].size != bytes.size) {
        return false;  // gdb wrote elsewhere too, or did not say where
    }
    return Store(target, printed);
}

void GdbSnapshot::Clear() {
    Forget();
    roots_.clear();
    nodes_.clear();
    // The largest size and the byte count just grow as replies are loaded, so they start over
    // together with the nodes they measure.
    largestNode_ = 0;
    bytes_ = 0;
}

}  // namespace qm::host::standin
