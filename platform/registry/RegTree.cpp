/*
 * Holds the registry in memory as a tree of keys below three fixed roots. Names are lower-cased
 * with AsciiLower for lookup, while the spelling first given is kept for display. A key's values
 * sit in a vector in creation order beside an index of positions, and each change to the vector
 * must keep that index in step.
 */
#include "platform/registry/RegTree.h"

#include "platform/text/Ascii.h"

namespace qm::platform {

RegKeyNode::~RegKeyNode() {
    std::vector<std::unique_ptr<RegKeyNode>> pending;
    const auto takeSubkeys = [&pending](RegKeyNode& key) {
        for (auto& [lower, child] : key.subkeys_) {
            pending.push_back(std::move(child));
        }
        // The pointers left in the map are null after the moves, so clearing it destroys no key
        // and starts no recursion.
        key.subkeys_.clear();
    };
    takeSubkeys(*this);
    while (!pending.empty()) {
        // Taken out of the list first, because takeSubkeys appends to it and may reallocate it.
        std::unique_ptr<RegKeyNode> key = std::move(pending.back());
        pending.pop_back();
        takeSubkeys(*key);
    }  // each key goes with no subkeys left
}

// The pointer is good only until the key's values change, as the vector may move or shift them.
const RegValue* RegKeyNode::FindValue(std::string_view name) const {
    auto it = valueIndex_.find(AsciiLower(name));
    return it == valueIndex_.end() ? nullptr : &values_[it->second];
}

bool RegKeyNode::SetValue(std::string_view name, DWORD type, std::string data) {
    std::string lower = AsciiLower(name);
    auto it = valueIndex_.find(lower);
    if (it != valueIndex_.end()) {
        RegValue& value = values_[it->second];
        if (value.type == type && value.data == data) {
            return false;
        }
        value.type = type;
        value.data = std::move(data);
        return true;
    }
    // The size before the push is the new value's position, so the index entry has to be made
    // first.
    valueIndex_.emplace(std::move(lower), values_.size());
    values_.push_back(RegValue{std::string(name), type, std::move(data)});
    return true;
}

bool RegKeyNode::DeleteValue(std::string_view name) {
    auto it = valueIndex_.find(AsciiLower(name));
    if (it == valueIndex_.end()) {
        return false;
    }
    // Erasing shifts the later values down: without b, the c of a, b, c moves from 2 to 1, so the
    // index is rebuilt.
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(it->second));
    Reindex();
    return true;
}

void RegKeyNode::Reindex() {
    valueIndex_.clear();
    for (std::size_t i = 0; i < values_.size(); ++i) {
        valueIndex_.emplace(AsciiLower(values_[i].name), i);
    }
}

RegKeyNode* RegKeyNode::FindSubkey(std::string_view name) {
    auto it = subkeys_.find(AsciiLower(name));
    return it == subkeys_.end() ? nullptr : it->second.get();
}

const RegKeyNode* RegKeyNode::FindSubkey(std::string_view name) const {
    auto it = subkeys_.find(AsciiLower(name));
    return it == subkeys_.end() ? nullptr : it->second.get();
}

RegKeyNode& RegKeyNode::AddSubkey(std::string_view name, bool& created) {
    // A new entry starts as a null pointer and is filled at once; an existing key keeps its
    // spelling.
    auto [it, inserted] = subkeys_.try_emplace(AsciiLower(name));
    if (inserted) {
        it->second = std::make_unique<RegKeyNode>(std::string(name));
    }
    created = inserted;
    return *it->second;
}

// Frees the whole subtree, so pointers to keys in it become invalid.
bool RegKeyNode::DeleteSubkey(std::string_view name) {
    return subkeys_.erase(AsciiLower(name)) != 0;
}

// The order must match kRoots, since RootSlot's position there is used as the index into roots_.
RegTree::RegTree()
    : roots_{RegKeyNode(RootName(HKEY_CLASSES_ROOT)), RegKeyNode(RootName(HKEY_CURRENT_USER)),
             RegKeyNode(RootName(HKEY_LOCAL_MACHINE))} {}

namespace {
int RootSlot(HKEY root) {
    for (std::size_t i = 0; i < RegTree::kRoots.size(); ++i) {
        if (RegTree::kRoots[i] == root) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
}  // namespace

RegKeyNode* RegTree::Root(HKEY root) {
    int slot = RootSlot(root);
    return slot < 0 ? nullptr : &roots_[static_cast<std::size_t>(slot)];
}

const RegKeyNode* RegTree::Root(HKEY root) const {
    int slot = RootSlot(root);
    return slot < 0 ? nullptr : &roots_[static_cast<std::size_t>(slot)];
}

// An empty path gives the root itself; an unknown root gives null.
RegKeyNode* RegTree::Find(HKEY root, const std::vector<std::string>& path) {
    RegKeyNode* node = Root(root);
    for (const std::string& part : path) {
        if (node == nullptr) {
            break;
        }
        node = node->FindSubkey(part);
    }
    return node;
}

const char* RegTree::RootName(HKEY root) {
    switch (static_cast<std::uint32_t>(root)) {
        case 0x80000000u:
            return "HKEY_CLASSES_ROOT";
        case 0x80000001u:
            return "HKEY_CURRENT_USER";
        case 0x80000002u:
            return "HKEY_LOCAL_MACHINE";
        default:
            return "";
    }
}

// Takes only the full names, in any case; `root` is left untouched on failure.
bool RegTree::RootFromName(std::string_view name, HKEY& root) {
    for (HKEY candidate : kRoots) {
        if (AsciiEqualsIgnoreCase(name, RootName(candidate))) {
            root = candidate;
            return true;
        }
    }
    return false;
}

std::vector<std::string> SplitKeyPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        // Skips empty parts, so "\a\\b\" gives "a" and "b"; ReadSection refuses such paths
        // instead.
        if (end > start) {
            parts.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

}  // namespace qm::platform
