/*
 * Each function opens its key through a local RegKey and keeps nothing between calls; the write
 * returns the Win32 error, while the read and the existence test turn any failure, denied access
 * included, into none or false.
 */
#include "platform/registry/RegistryText.h"

#include <vector>

namespace qm::platform {

LONG RegSetText(HKEY root, const std::string& path, const char* name, const std::string& text) {
    RegKey key;
    LONG error =
        RegCreateKeyEx(root, path.c_str(), REG_OPTION_NON_VOLATILE, KEY_WRITE, key.Put(), nullptr);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    // The stored size counts the terminating NUL, so "abc" is written as four bytes.
    return RegSetValueEx(key.Get(), name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1));
}

std::optional<std::string> RegGetText(HKEY root, const std::string& path, const char* name) {
    RegKey key;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueEx(key.Get(), name, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    // The spare byte keeps the buffer pointer non-null even for a value of size 0.
    std::vector<BYTE> data(size + 1, 0);
    if (RegQueryValueEx(key.Get(), name, &type, data.data(), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(data.data()), size);
    // Drops the stored terminator, or several; a value without one keeps its full length.
    while (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

bool RegKeyExists(HKEY root, const std::string& path) {
    RegKey key;
    return RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
}

}  // namespace qm::platform
