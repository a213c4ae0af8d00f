/*
 * Deletes emptied registry keys from each given path upwards, stopping at the first key that still
 * holds something, and commits the deletions as one batch.
 */
#include "cli/module/RegistryPrune.h"

namespace qm::cli {

using namespace platform;

namespace {

bool IsEmptyKey(HKEY root, const std::string& path) {
    RegKey key;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
        // A key that cannot be opened counts as not empty, which ends the climb.
        return false;
    }
    char name[256];
    DWORD size = sizeof name;
    DWORD type = 0;
    DWORD dataSize = 0;
    // Only ERROR_NO_MORE_ITEMS proves that nothing is there; after another error the key is kept.
    bool hasSubkey = RegEnumKeyEx(key.Get(), 0, name, &size) != ERROR_NO_MORE_ITEMS;
    size = sizeof name;
    bool hasValue =
        RegEnumValue(key.Get(), 0, name, &size, &type, nullptr, &dataSize) != ERROR_NO_MORE_ITEMS;
    return !hasSubkey && !hasValue;
}

}  // namespace

LONG PruneEmptyKeys(HKEY root, const std::vector<std::string>& paths) {
    RegistryBatch batch;
    for (std::string path : paths) {
        while (!path.empty() && IsEmptyKey(root, path)) {
            if (RegDeleteKey(root, path.c_str()) != ERROR_SUCCESS) {
                break;
            }
            auto slash = path.rfind('\\');
            // "A\B" becomes "A", then an empty string, which ends the loop before the root itself.
            path = slash == std::string::npos ? std::string() : path.substr(0, slash);
        }
    }
    return batch.Commit();
}

}  // namespace qm::cli
