#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/registry/RegistryTypes.h"

namespace qm::platform {

// One named, typed value. The data is kept as raw bytes; a REG_SZ value
// written by RegSetValueEx carries its terminating NUL.
struct RegValue {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;
};

// A key: case-preserving names, case-insensitive lookup. Values keep their
// order of creation; subkeys enumerate in ASCII-case-insensitive order.
class RegKeyNode {
public:
    explicit RegKeyNode(std::string name = {}) : name_(std::move(name)) {}
    // Frees the keys below without recursing: a key may nest deeper than
    // the call stack (a file with 100,000 levels is a 200 KB file).
    ~RegKeyNode();
    RegKeyNode(RegKeyNode&&) noexcept = default;
    RegKeyNode& operator=(RegKeyNode&&) noexcept = default;

    const std::string& Name() const { return name_; }

    const std::vector<RegValue>& Values() const { return values_; }
    const RegValue* FindValue(std::string_view name) const;
    // True when the key changed (a value equal in type and data is left alone).
    [[nodiscard]] bool SetValue(std::string_view name, DWORD type, std::string data);
    [[nodiscard]] bool DeleteValue(std::string_view name);

    const std::map<std::string, std::unique_ptr<RegKeyNode>>& Subkeys() const { return subkeys_; }
    RegKeyNode* FindSubkey(std::string_view name);
    const RegKeyNode* FindSubkey(std::string_view name) const;
    // The subkey of that name, created when absent; `created` tells which.
    RegKeyNode& AddSubkey(std::string_view name, bool& created);
    [[nodiscard]] bool DeleteSubkey(std::string_view name);

private:
    void Reindex();

    std::string name_;
    std::vector<RegValue> values_;
    std::unordered_map<std::string, std::size_t> valueIndex_;     // lower-case name -> position
    std::map<std::string, std::unique_ptr<RegKeyNode>> subkeys_;  // lower-case name -> key
};

// The three roots and everything below them.
class RegTree {
public:
    RegTree();

    RegKeyNode* Root(HKEY root);
    const RegKeyNode* Root(HKEY root) const;
    // Walks `path` (components) from `root`; null when a key is missing.
    RegKeyNode* Find(HKEY root, const std::vector<std::string>& path);

    static const char* RootName(HKEY root);
    static bool RootFromName(std::string_view name, HKEY& root);
    static constexpr std::array<HKEY, 3> kRoots{HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,
                                                HKEY_LOCAL_MACHINE};

private:
    std::array<RegKeyNode, 3> roots_;
};

// Splits a key path at backslashes; empty components (a leading, trailing or
// doubled backslash) are dropped.
std::vector<std::string> SplitKeyPath(std::string_view path);

}  // namespace qm::platform
