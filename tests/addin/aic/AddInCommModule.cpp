// A small AddInComm module for the tests: it keeps registrations, hands
// out handles and passes command strings from one add-in to another.
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "addin/AddInCommApi.h"

namespace {

struct Registration {
    std::string name;
    int major = 0;
    int minor = 0;
    int revision = 0;
    AICCommandCallback callback = nullptr;
    // Not part of registering: it starts empty and is filled by AICSetAddInVersionString.
    std::string versionText;
};

// Guards both the map and the handle counter; each exported function that touches them takes it
// first.
std::mutex gMutex;
std::map<long, Registration> gAddIns;
// Starts at 1 and only grows, so 0 is free to mean failure and the handle of an unregistered
// add-in is not given out again.
long gNextHandle = 1;

// Returns the full text length, not the number of bytes copied, so a caller can pass a null buffer
// to learn the size and then add one for the terminator. A short buffer gets a cut but terminated
// text: "abcdef" with size 4 stores "abc" and returns 6.
int CopyText(const std::string& text, char* out, int size) {
    if (out != nullptr && size > 0) {
        std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
    }
    return static_cast<int>(text.size());
}

}  // namespace

#define AIC_EXPORT extern "C" __attribute__((visibility("default")))

AIC_EXPORT long AICRegisterAddIn(const char* name, int major, int minor, int revision,
                                 AICCommandCallback callback) {
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    std::lock_guard lock(gMutex);
    // Names are unique: a second registration under a name in use gets 0 and leaves the first one
    // untouched.
    for (const auto& [handle, addIn] : gAddIns) {
        if (addIn.name == name) {
            return 0;
        }
    }
    long handle = gNextHandle++;
    gAddIns[handle] = {name, major, minor, revision, callback, {}};
    return handle;
}

AIC_EXPORT int AICUnregisterAddIn(long handle) {
    std::lock_guard lock(gMutex);
    return gAddIns.erase(handle) == 1 ? 1 : 0;
}

AIC_EXPORT int AICGetAddInCount() {
    std::lock_guard lock(gMutex);
    return static_cast<int>(gAddIns.size());
}

// Fills the array in ascending handle order, because the map is sorted by handle, and stops at the
// capacity. A null array gives 0; AICGetAddInCount tells how much room is needed.
AIC_EXPORT int AICGetAddInList(long* handles, int capacity) {
    std::lock_guard lock(gMutex);
    int written = 0;
    for (const auto& [handle, addIn] : gAddIns) {
        if (handles == nullptr || written >= capacity) {
            break;
        }
        handles[written++] = handle;
    }
    return written;
}

AIC_EXPORT long AICGetAddIn(const char* name) {
    std::lock_guard lock(gMutex);
    for (const auto& [handle, addIn] : gAddIns) {
        // The null test has to come first, since comparing a std::string with a null pointer is
        // undefined.
        if (name != nullptr && addIn.name == name) {
            return handle;
        }
    }
    return 0;
}

AIC_EXPORT int AICGetAddInName(long handle, char* name, int size) {
    std::lock_guard lock(gMutex);
    auto it = gAddIns.find(handle);
    return it == gAddIns.end() ? 0 : CopyText(it->second.name, name, size);
}

AIC_EXPORT int AICGetAddInVersion(long handle, int* major, int* minor, int* revision) {
    std::lock_guard lock(gMutex);
    auto it = gAddIns.find(handle);
    // Nothing is written unless the handle is known and all three pointers are given, so a caller
    // never sees a partly filled version.
    if (it == gAddIns.end() || major == nullptr || minor == nullptr || revision == nullptr) {
        return 0;
    }
    *major = it->second.major;
    *minor = it->second.minor;
    *revision = it->second.revision;
    return 1;
}

AIC_EXPORT int AICSendCommand(long handle, const char* command) {
    AICCommandCallback callback = nullptr;
    {
        std::lock_guard lock(gMutex);
        auto it = gAddIns.find(handle);
        if (it == gAddIns.end()) {
            return 0;
        }
        // The pointer is copied out so that the callback runs with the mutex released. The mutex
        // is not recursive, so a callback that sent a command or looked up an add-in would
        // otherwise block on it.
        callback = it->second.callback;
    }
    return callback != nullptr ? callback(command) : 0;
}

AIC_EXPORT int AICGetDllVersion() {
    return 0x0102;
}

#ifndef AIC_WITHOUT_VERSION_TEXT
AIC_EXPORT int AICGetAddInVersionString(long handle, char* text, int size) {
    std::lock_guard lock(gMutex);
    auto it = gAddIns.find(handle);
    return it == gAddIns.end() ? 0 : CopyText(it->second.versionText, text, size);
}

AIC_EXPORT int AICSetAddInVersionString(long handle, const char* text) {
    std::lock_guard lock(gMutex);
    auto it = gAddIns.find(handle);
    if (it == gAddIns.end() || text == nullptr) {
        return 0;
    }
    it->second.versionText = text;
    return 1;
}
#endif
