#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/registry/RegistryTypes.h"
#include "platform/status/Status.h"

// A stand-in for the Win32 registry calls, backed by one REGEDIT4 file per
// user (see RegistryFile.h for where it lives and how it is written). Every
// call sees the file as it is now, changes reach the file before the call
// returns, and the calls are safe from several threads and processes.
// Sizes are in bytes; a name buffer's size counts its terminating NUL.
// Every code is [[nodiscard]]: an ignored failure is a lost setting.
namespace qm::platform {

[[nodiscard]] LONG RegOpenKeyEx(HKEY parent, const char* subKey, DWORD options, REGSAM access,
                                HKEY* result);
[[nodiscard]] LONG RegCreateKeyEx(HKEY parent, const char* subKey, DWORD options, REGSAM access,
                                  HKEY* result, DWORD* disposition);
[[nodiscard]] LONG RegCloseKey(HKEY key);

// Subkeys by index from 0. `nameSize` is the buffer size in, the name's
// length out; ERROR_MORE_DATA when the name and its NUL do not fit.
[[nodiscard]] LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameSize);
// Values by index from 0 in their order of creation. `data` may be null to
// ask for the size only; ERROR_MORE_DATA when the name or data does not fit.
[[nodiscard]] LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* type,
                                BYTE* data, DWORD* dataSize);
// A null or empty name is the key's default value.
[[nodiscard]] LONG RegQueryValueEx(HKEY key, const char* name, DWORD* type, BYTE* data,
                                   DWORD* dataSize);
[[nodiscard]] LONG RegSetValueEx(HKEY key, const char* name, DWORD type, const BYTE* data,
                                 DWORD dataSize);
[[nodiscard]] LONG RegDeleteValue(HKEY key, const char* name);
// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise).
[[nodiscard]] LONG RegDeleteKey(HKEY parent, const char* subKey);
// Deletes a key with all its subkeys.
[[nodiscard]] LONG RegDeleteTree(HKEY parent, const char* subKey);

// The file every call uses from now on; empty returns to the default
// location. Open handles stay valid and address the new file.
void RegistryUseFile(const std::string& path);
// The path given to RegistryUseFile (empty: the default location is used).
std::string RegistryFileOverride();
std::string RegistryFilePath();
// Reads the file now: ERROR_SUCCESS for a readable (or absent) file, else
// the error, with RegistryLastError() naming the file and the line.
[[nodiscard]] LONG RegistryCheck();
// The same for callers outside the Win32-shaped code: ok, or the failure
// whose reason names the file and the line.
[[nodiscard]] Status CheckRegistryFile();
// Whether a change could be written to the file now (the file, or the
// folder it would be made in, is writable; for root too, by its owner bit).
[[nodiscard]] bool RegistryWritable();
// A person-readable text of the last failure on this thread (file, line,
// reason), or empty when the last failing call had no more to say.
std::string RegistryLastError();

// Makes the calls made while it lives (on any thread of the process) one
// change of the file: the exclusive lock is held throughout and the file is
// written once, at Commit or destruction. Batches nest; the outermost one
// writes. Used where many values change together (saving the settings).
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // Writes what changed so far (outermost batch only) and ends the batch;
    // the result of that write.
    [[nodiscard]] LONG Commit();

private:
    bool active_ = false;
};

// An open key, closed when the object goes.
// How long a registry call waits for the lock another program holds, and
// when it says so (by default a line on standard error).
struct LockWait {
    std::chrono::milliseconds limit{10000};
    std::chrono::milliseconds noticeAfter{1000};
    std::function<void(const std::string&)> notice;
};
LockWait RegistryLockWait();
void RegistrySetLockWait(LockWait wait);

class RegKey {
public:
    RegKey() = default;
    explicit RegKey(HKEY key) : key_(key) {}
    ~RegKey() { Close(); }
    RegKey(RegKey&& other) noexcept : key_(other.Release()) {}
    RegKey& operator=(RegKey&& other) noexcept;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    HKEY Get() const { return key_; }
    explicit operator bool() const { return key_ != kNoKey; }
    HKEY* Put() {
        Close();
        return &key_;
    }
    HKEY Release() {
        HKEY key = key_;
        key_ = kNoKey;
        return key;
    }
    void Close();

private:
    HKEY key_ = kNoKey;
};

}  // namespace qm::platform
