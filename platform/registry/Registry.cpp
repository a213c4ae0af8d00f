/*
 * Carries out the registry calls on an in-memory tree kept in step with one settings file. One
 * guarded RegistryState, shared by the whole process, holds the file object, the table of open
 * handles and the state of a running batch. A call locks that state, resolves its handle, lets
 * FileAccess lock and refresh the file, works on the node it finds, and passes a change to Finish.
 * Finish commits at once, or inside a locked batch marks it dirty, so that the outermost
 * RegistryBatch::Commit writes once. The reason for a failure stays in a per-thread string.
 */
#include "platform/registry/Registry.h"

#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/registry/RegistryFile.h"
#include "platform/thread/CriticalSection.h"

namespace qm::platform {
namespace {

constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | DELETE;
constexpr std::size_t kMaxKeyNameLength = 255;

// What a handle stands for. It keeps a path and not a node pointer, because Refresh may replace
// the whole tree between two calls; FindOpenNode looks the path up again and answers
// ERROR_KEY_DELETED when it is gone.
struct OpenKey {
    HKEY root = kNoKey;
    std::vector<std::string> path;
    REGSAM access = 0;
};

struct RegistryState {
    std::unique_ptr<RegistryFile> file;
    std::string overridePath;
    std::unordered_map<std::uint32_t, OpenKey> keys;
    std::uint32_t nextHandle = 1;
    int batchDepth = 0;
    bool batchLocked = false;
    // Why a batch has no lock when another program kept it: its calls fail
    // at once instead of each waiting again.
    std::string batchLockError;
    // Begin() tells two failures apart by this: ERROR_LOCK_VIOLATION makes the batch's calls fail,
    // while after another failure each call tries its own lock, so that reads can still work.
    LONG batchLockResult = ERROR_SUCCESS;
    bool batchDirty = false;
    // While a batch holds the lock no other process writes the file: it is
    // read once, and asked once whether it may be written.
    bool batchRead = false;
    std::optional<bool> batchWritable;

    // Depth alone is not enough: a batch whose lock failed has no hold on the file, and its calls
    // must not skip locking or put off their writes.
    bool InLockedBatch() const { return batchDepth > 0 && batchLocked; }
    bool Writable() {
        if (!InLockedBatch()) {
            return File().Writable();
        }
        if (!batchWritable) {
            batchWritable = File().Writable();
        }
        return *batchWritable;
    }

    RegistryFile& File() {
        if (!file) {
            file = std::make_unique<RegistryFile>(overridePath.empty() ? DefaultRegistryPath()
                                                                       : overridePath);
        }
        return *file;
    }
};

Guarded<RegistryState>& Registry() {
    static Guarded<RegistryState> state;
    return state;
}

thread_local std::string tlsLastError;

// Lets a failing path store its text and return its code in one statement. Success does not clear
// the text, so it has a meaning only right after a failure.
LONG Fail(LONG code, std::string text) {
    tlsLastError = std::move(text);
    return code;
}

bool IsRoot(HKEY key) {
    return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE;
}

// Copies the entry, so the caller does not depend on the table afterwards. The predefined roots
// need no entry: they resolve to an empty path with full access.
LONG Resolve(RegistryState& state, HKEY key, OpenKey& out) {
    if (IsRoot(key)) {
        out = OpenKey{key, {}, KEY_ALL_ACCESS};
        return ERROR_SUCCESS;
    }
    auto it = state.keys.find(static_cast<std::uint32_t>(key));
    if (it == state.keys.end()) {
        return Fail(ERROR_INVALID_HANDLE, "invalid registry key handle");
    }
    out = it->second;
    return ERROR_SUCCESS;
}

bool ValidName(std::string_view name) {
    return name.find_first_of("\r\n") == std::string_view::npos;
}

// One call's hold on the file: the lock (unless a batch holds it) and a tree
// that matches the file; a change is written when the call finishes.
class FileAccess {
public:
    // Takes no lock yet, since Begin() needs a return value to report failure. Declare it after
    // the state's guard: it is then destroyed first, and the file is unlocked while the state is
    // still held.
    FileAccess(RegistryState& state, bool write) : state_(state), write_(write) {}
    ~FileAccess() {
        if (locked_) {
            state_.File().Unlock();
        }
    }
    FileAccess(const FileAccess&) = delete;
    FileAccess& operator=(const FileAccess&) = delete;

    LONG Begin() {
        RegistryFile& file = state_.File();
        const bool batch = state_.InLockedBatch();
        if (state_.batchDepth > 0 && state_.batchLockResult == ERROR_LOCK_VIOLATION) {
            return Fail(state_.batchLockResult, state_.batchLockError);
        }
        if (!batch) {
            std::string error;
            LONG rc = file.Lock(write_, error);
            if (rc != ERROR_SUCCESS) {
                return Fail(rc, error);
            }
            locked_ = true;
        } else if (state_.batchRead) {
            return ERROR_SUCCESS;
        }
        // Reading comes after locking: a tree read earlier could miss another process's change,
        // and a commit made from it would overwrite that change.
        std::string error;
        LONG rc = file.Refresh(error);
        if (rc != ERROR_SUCCESS) {
            return Fail(rc, error);
        }
        // Only a locked batch may skip later reads. Outside one this stores false, and the next
        // call checks the file again.
        state_.batchRead = batch;
        return ERROR_SUCCESS;
    }

    RegTree& Tree() { return state_.File().Tree(); }

    LONG Finish(bool changed) {
        if (!changed) {
            return ERROR_SUCCESS;
        }
        if (state_.InLockedBatch()) {
            state_.batchDirty = true;
            return ERROR_SUCCESS;
        }
        std::string error;
        LONG rc = state_.File().Commit(error);
        if (rc != ERROR_SUCCESS) {
            // The tree now holds a change that the file does not, so it must not serve the next
            // call as the file's contents.
            state_.File().Invalidate();
            return Fail(rc, error);
        }
        return ERROR_SUCCESS;
    }

private:
    RegistryState& state_;
    bool write_;
    bool locked_ = false;
};

// For a call on an open key that needs `right`: resolves the handle, checks
// the right, reads the file through `file` and finds the key's node.
LONG FindOpenNode(RegistryState& state, HKEY key, REGSAM right, const char* denied,
                  FileAccess& file, RegKeyNode*& node) {
    OpenKey open;
    if (LONG rc = Resolve(state, key, open)) {
        return rc;
    }
    // One shared bit is enough; the masks are not compared for equality. The check comes before
    // Begin(), so a refused call costs no file lock or read.
    if ((open.access & right) == 0) {
        return Fail(ERROR_ACCESS_DENIED, denied);
    }
    if (LONG rc = file.Begin()) {
        return rc;
    }
    node = file.Tree().Find(open.root, open.path);
    if (node == nullptr) {
        return Fail(ERROR_KEY_DELETED, "the key was deleted");
    }
    return ERROR_SUCCESS;
}

// The size counts the NUL on the way in but not on the way out: the name Fonts needs a *size of at
// least 6 and leaves 5. On ERROR_MORE_DATA the size is left as it was, so the caller is not told
// the length needed.
LONG CopyName(const std::string& name, char* buffer, DWORD* size) {
    if (size == nullptr || buffer == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, "missing name buffer");
    }
    if (name.size() + 1 > *size) {
        return Fail(ERROR_MORE_DATA, "name does not fit the buffer");
    }
    std::memcpy(buffer, name.data(), name.size());
    buffer[name.size()] = '\0';
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// With no data buffer this is a size query: it stores the length and succeeds whatever *size held.
// With a buffer that is too small, say 4 bytes for 10, it copies nothing, sets *size to 10 and
// returns ERROR_MORE_DATA. The type is stored in both cases.
LONG CopyData(const RegValue& value, DWORD* type, BYTE* data, DWORD* size) {
    if (type != nullptr) {
        *type = value.type;
    }
    if (size == nullptr) {
        return data == nullptr ? ERROR_SUCCESS
                               : Fail(ERROR_INVALID_PARAMETER, "data buffer without a size");
    }
    DWORD needed = static_cast<DWORD>(value.data.size());
    if (data != nullptr && needed > *size) {
        *size = needed;
        return Fail(ERROR_MORE_DATA, "value data does not fit the buffer");
    }
    if (data != nullptr) {
        std::memcpy(data, value.data.data(), value.data.size());
    }
    *size = needed;
    return ERROR_SUCCESS;
}

// Handles run from 1 to 0x7FFFFFFF and then start again at 1, so 0 is not handed out.
HKEY NewHandle(RegistryState& state, OpenKey key) {
    std::uint32_t handle = state.nextHandle++;
    if (state.nextHandle >= 0x80000000u) {
        state.nextHandle = 1;
    }
    state.keys[handle] = std::move(key);
    return HKEY{handle};
}

// A null subKey adds nothing, so the result is the base path itself; DeleteKey recognises that
// case by the equal length.
std::vector<std::string> Join(const std::vector<std::string>& base, const char* subKey) {
    std::vector<std::string> path = base;
    if (subKey != nullptr) {
        for (std::string& part : SplitKeyPath(subKey)) {
            path.push_back(std::move(part));
        }
    }
    return path;
}

}  // namespace

LONG RegOpenKeyEx(HKEY parent, const char* subKey, DWORD /*options*/, REGSAM access, HKEY* result) {
    if (result == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, "missing result");
    }
    *result = kNoKey;
    auto state = Registry().Lock();
    OpenKey base;
    if (LONG rc = Resolve(*state, parent, base)) {
        return rc;
    }
    OpenKey key{base.root, Join(base.path, subKey), access};
    FileAccess file(*state, false);
    if (LONG rc = file.Begin()) {
        return rc;
    }
    if (file.Tree().Find(key.root, key.path) == nullptr) {
        return Fail(ERROR_FILE_NOT_FOUND, "registry key not found");
    }
    if ((access & kWriteRights) != 0 && !state->Writable()) {
        return Fail(ERROR_ACCESS_DENIED, state->File().Path() + ": the registry is read-only");
    }
    *result = NewHandle(*state, std::move(key));
    return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY parent, const char* subKey, DWORD /*options*/, REGSAM access, HKEY* result,
                    DWORD* disposition) {
    if (result == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, "missing result");
    }
    *result = kNoKey;
    auto state = Registry().Lock();
    OpenKey base;
    if (LONG rc = Resolve(*state, parent, base)) {
        return rc;
    }
    // The new parts are checked before the file is locked and before the first node is added, so a
    // bad name cannot leave half a path created.
    std::vector<std::string> added = Join({}, subKey);
    for (const std::string& part : added) {
        if (part.size() > kMaxKeyNameLength || !ValidName(part)) {
            return Fail(ERROR_INVALID_PARAMETER, "invalid key name");
        }
    }
    OpenKey key{base.root, Join(base.path, subKey), access};
    FileAccess file(*state, true);
    if (LONG rc = file.Begin()) {
        return rc;
    }
    RegKeyNode* node = file.Tree().Find(key.root, base.path);
    if (node == nullptr) {
        return Fail(ERROR_KEY_DELETED, "the parent key was deleted");
    }
    bool exists = file.Tree().Find(key.root, key.path) != nullptr;
    // Asked before the tree is touched, so a refusal leaves no unsaved nodes in it.
    if ((!exists || (access & kWriteRights) != 0) && !state->Writable()) {
        return Fail(ERROR_ACCESS_DENIED, state->File().Path() + ": the registry is read-only");
    }
    bool createdAny = false;
    for (const std::string& part : added) {
        bool created = false;
        // AddSubkey goes one level down each time and reports whether it had to make the node. For
        // parts A and B with A present it reports false and then true, so createdAny ends true and
        // the disposition is REG_CREATED_NEW_KEY.
        node = &node->AddSubkey(part, created);
        createdAny = createdAny || created;
    }
    // The handle is made after Finish succeeds, so a failed create leaves the result at kNoKey and
    // adds nothing to the table.
    if (LONG rc = file.Finish(createdAny)) {
        return rc;
    }
    if (disposition != nullptr) {
        *disposition = createdAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    *result = NewHandle(*state, std::move(key));
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (IsRoot(key)) {
        return ERROR_SUCCESS;
    }
    auto state = Registry().Lock();
    if (state->keys.erase(static_cast<std::uint32_t>(key)) == 0) {
        return Fail(ERROR_INVALID_HANDLE, "invalid registry key handle");
    }
    return ERROR_SUCCESS;
}

LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameSize) {
    auto state = Registry().Lock();
    FileAccess file(*state, false);
    RegKeyNode* node = nullptr;
    if (LONG rc = FindOpenNode(*state, key, KEY_ENUMERATE_SUB_KEYS,
                               "key not opened for enumeration", file, node)) {
        return rc;
    }
    // This is how a listing normally ends, so no error text is left. The check also keeps
    // std::advance inside the container.
    if (index >= node->Subkeys().size()) {
        return Fail(ERROR_NO_MORE_ITEMS, {});
    }
    auto it = node->Subkeys().begin();
    std::advance(it, index);
    return CopyName(it->second->Name(), name, nameSize);
}

LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* type, BYTE* data,
                  DWORD* dataSize) {
    auto state = Registry().Lock();
    FileAccess file(*state, false);
    RegKeyNode* node = nullptr;
    if (LONG rc =
            FindOpenNode(*state, key, KEY_QUERY_VALUE, "key not opened for reading", file, node)) {
        return rc;
    }
    if (index >= node->Values().size()) {
        return Fail(ERROR_NO_MORE_ITEMS, {});
    }
    const RegValue& value = node->Values()[index];
    // The name is copied first and nameSize then already holds its length, so after
    // ERROR_MORE_DATA for the data a retry must set nameSize again.
    if (LONG rc = CopyName(value.name, name, nameSize)) {
        return rc;
    }
    return CopyData(value, type, data, dataSize);
}

LONG RegQueryValueEx(HKEY key, const char* name, DWORD* type, BYTE* data, DWORD* dataSize) {
    auto state = Registry().Lock();
    FileAccess file(*state, false);
    RegKeyNode* node = nullptr;
    if (LONG rc =
            FindOpenNode(*state, key, KEY_QUERY_VALUE, "key not opened for reading", file, node)) {
        return rc;
    }
    const RegValue* value = node->FindValue(name == nullptr ? "" : name);
    if (value == nullptr) {
        return Fail(ERROR_FILE_NOT_FOUND, "registry value not found");
    }
    return CopyData(*value, type, data, dataSize);
}

LONG RegSetValueEx(HKEY key, const char* name, DWORD type, const BYTE* data, DWORD dataSize) {
    std::string_view valueName = name == nullptr ? "" : name;
    if (!ValidName(valueName) || (data == nullptr && dataSize != 0)) {
        return Fail(ERROR_INVALID_PARAMETER, "invalid value name or data");
    }
    auto state = Registry().Lock();
    FileAccess file(*state, true);
    RegKeyNode* node = nullptr;
    if (LONG rc =
            FindOpenNode(*state, key, KEY_SET_VALUE, "key not opened for writing", file, node)) {
        return rc;
    }
    std::string bytes(reinterpret_cast<const char*>(data), dataSize);
    // SetValue's answer decides about the write: when it reports no change, Finish leaves the file
    // alone.
    return file.Finish(node->SetValue(valueName, type, std::move(bytes)));
}

LONG RegDeleteValue(HKEY key, const char* name) {
    auto state = Registry().Lock();
    FileAccess file(*state, true);
    RegKeyNode* node = nullptr;
    if (LONG rc =
            FindOpenNode(*state, key, KEY_SET_VALUE, "key not opened for writing", file, node)) {
        return rc;
    }
    if (!node->DeleteValue(name == nullptr ? "" : name)) {
        return Fail(ERROR_FILE_NOT_FOUND, "registry value not found");
    }
    return file.Finish(true);
}

namespace {

// Shared by RegDeleteKey and RegDeleteTree, which differ in withSubkeys: without it a key with
// children is refused. The last path part is looked up through its owner, since a node is deleted
// through its parent.
LONG DeleteKey(HKEY parent, const char* subKey, bool withSubkeys) {
    auto state = Registry().Lock();
    OpenKey base;
    if (LONG rc = Resolve(*state, parent, base)) {
        return rc;
    }
    std::vector<std::string> path = Join(base.path, subKey);
    FileAccess file(*state, true);
    if (LONG rc = file.Begin()) {
        return rc;
    }
    if (path.empty() || path.size() == base.path.size()) {
        // No subkey named: a tree delete empties the key itself.
        RegKeyNode* node = file.Tree().Find(base.root, base.path);
        if (!withSubkeys || node == nullptr) {
            return Fail(node == nullptr ? ERROR_KEY_DELETED : ERROR_INVALID_PARAMETER,
                        "no subkey to delete");
        }
        // Taken before the loops, which leave both lists empty; afterwards a change could no
        // longer be told from a key that was empty from the start.
        bool changed = !node->Values().empty() || !node->Subkeys().empty();
        while (!node->Subkeys().empty()) {
            static_cast<void>(node->DeleteSubkey(node->Subkeys().begin()->first));  // it is there
        }
        while (!node->Values().empty()) {
            static_cast<void>(node->DeleteValue(node->Values().front().name));  // it is there
        }
        return file.Finish(changed);
    }
    std::string last = path.back();
    path.pop_back();
    RegKeyNode* owner = file.Tree().Find(base.root, path);
    RegKeyNode* target = owner == nullptr ? nullptr : owner->FindSubkey(last);
    if (target == nullptr) {
        return Fail(ERROR_FILE_NOT_FOUND, "registry key not found");
    }
    if (!withSubkeys && !target->Subkeys().empty()) {
        return Fail(ERROR_ACCESS_DENIED, "the key has subkeys");
    }
    static_cast<void>(owner->DeleteSubkey(last));  // found above
    return file.Finish(true);
}

}  // namespace

LONG RegDeleteKey(HKEY parent, const char* subKey) {
    return DeleteKey(parent, subKey, false);
}

LONG RegDeleteTree(HKEY parent, const char* subKey) {
    return DeleteKey(parent, subKey, true);
}

void RegistryUseFile(const std::string& path) {
    auto state = Registry().Lock();
    state->overridePath = path;
    // The next File() call builds an object for the new path. Open handles are kept as root and
    // path, so they need no update.
    state->file.reset();
}

std::string RegistryFileOverride() {
    auto state = Registry().Lock();
    return state->overridePath;
}

std::string RegistryFilePath() {
    auto state = Registry().Lock();
    return state->File().Path();
}

bool RegistryWritable() {
    return Registry().Lock()->Writable();
}

LONG RegistryCheck() {
    auto state = Registry().Lock();
    FileAccess file(*state, false);
    return file.Begin();
}

Status CheckRegistryFile() {
    if (RegistryCheck() != ERROR_SUCCESS) {
        return Status::Error(tlsLastError);
    }
    return {};
}

std::string RegistryLastError() {
    return tlsLastError;
}

// The depth is counted in the shared state, so a batch opened on another thread nests in this one.
// Only the step from 0 to 1 locks the file and resets the batch's fields. A constructor cannot
// return a code, so a failed lock is kept for Begin() to act on.
RegistryBatch::RegistryBatch() : active_(true) {
    auto state = Registry().Lock();
    if (state->batchDepth++ == 0) {
        state->batchLockError.clear();
        state->batchLockResult = state->File().Lock(true, state->batchLockError);
        state->batchLocked = state->batchLockResult == ERROR_SUCCESS;
        state->batchDirty = false;
        state->batchRead = false;
        state->batchWritable.reset();
    }
}

RegistryBatch::~RegistryBatch() {
    // A caller that needs the result commits itself; here nobody is left to
    // tell, and RegistryLastError() keeps the reason.
    static_cast<void>(Commit());
}

// Ends this object's share once: active_ makes a second call, such as the destructor's, do
// nothing. With two nested batches the inner one takes the depth from 2 to 1 and returns
// ERROR_SUCCESS without a write; the outer one reaches 0 and writes.
LONG RegistryBatch::Commit() {
    if (!active_) {
        return ERROR_SUCCESS;
    }
    active_ = false;
    auto state = Registry().Lock();
    if (--state->batchDepth > 0) {
        return ERROR_SUCCESS;
    }
    LONG rc = ERROR_SUCCESS;
    RegistryFile& file = state->File();
    if (state->batchLocked && state->batchDirty) {
        std::string error;
        rc = file.Commit(error);
        if (rc != ERROR_SUCCESS) {
            file.Invalidate();
            Fail(rc, error);
        }
    }
    // Unlocked after the write, so that no other process can come between and have its change
    // overwritten.
    if (state->batchLocked) {
        file.Unlock();
    }
    state->batchLocked = false;
    state->batchLockResult = ERROR_SUCCESS;
    state->batchDirty = false;
    state->batchRead = false;
    state->batchWritable.reset();
    return rc;
}

RegKey& RegKey::operator=(RegKey&& other) noexcept {
    // Without this test a self-move would close the key it is meant to keep.
    if (this != &other) {
        Close();
        key_ = other.Release();
    }
    return *this;
}

void RegKey::Close() {
    if (key_ != kNoKey) {
        static_cast<void>(RegCloseKey(key_));  // fails only for a handle that was never open
        key_ = kNoKey;
    }
}

}  // namespace qm::platform
