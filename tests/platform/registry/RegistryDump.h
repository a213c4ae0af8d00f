/*
 * Flattens a registry tree into a sorted map, so that a test can compare two trees with one
 * equality check. DumpRegistry starts at the root with an empty path, and DumpRegistryKey records
 * the values of a key before it calls itself for the subkeys, adding to the same map. A key that
 * cannot be opened adds nothing.
 */
#pragma once

#include <map>
#include <string>

#include "platform/registry/Registry.h"

namespace qm::platform {

// Every string value below `path` of `root` as "key path|value name" ->
// data, and every key as "key path|" -> "(key)", for comparing whole trees.
inline void DumpRegistryKey(HKEY root, const std::string& path,
                            std::map<std::string, std::string>& out) {
    RegKey key;
    if (RegOpenKeyEx(root, path.empty() ? nullptr : path.c_str(), 0, KEY_READ, key.Put()) !=
        ERROR_SUCCESS) {
        return;
    }
    // The root has no path and gets no entry of its own.
    if (!path.empty()) {
        out[path + "|"] = "(key)";
    }
    for (DWORD i = 0;; ++i) {
        char name[512];
        // The calls overwrite the sizes with the lengths they found, so both are set afresh on
        // each round.
        DWORD nameSize = sizeof name;
        BYTE data[4096];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        if (RegEnumValue(key.Get(), i, name, &nameSize, &type, data, &dataSize) != ERROR_SUCCESS) {
            break;
        }
        std::string text(reinterpret_cast<const char*>(data), dataSize);
        // Closing zeros are cut off, so a text stored with its terminator equals one stored
        // without.
        while (!text.empty() && text.back() == '\0') {
            text.pop_back();
        }
        out[path + "|" + std::string(name, nameSize)] = text;
    }
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD nameSize = sizeof name;
        if (RegEnumKeyEx(key.Get(), i, name, &nameSize) != ERROR_SUCCESS) {
            break;
        }
        std::string child(name, nameSize);
        // Each step opens the full path from the root again, so subkey B of A is reached as A\B.
        DumpRegistryKey(root, path.empty() ? child : path + "\\" + child, out);
    }
}

inline std::map<std::string, std::string> DumpRegistry(HKEY root) {
    std::map<std::string, std::string> out;
    DumpRegistryKey(root, "", out);
    return out;
}

}  // namespace qm::platform
