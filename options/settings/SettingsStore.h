#pragma once

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "options/settings/SettingsResult.h"
#include "platform/registry/Registry.h"

namespace qm::options {

// Where the add-in keeps its settings, below HKEY_CURRENT_USER.
inline constexpr char kSettingsKeyPath[] = "SOFTWARE\\Penwright\\Quilldesk Add-in";

// Thrown by SettingsStore::Save. what() is the fixed user-facing text; the
// registry's own explanation (file, line, reason) is in Detail().
class SettingsStoreError : public std::runtime_error {
public:
    explicit SettingsStoreError(std::string detail);
    const std::string& Detail() const { return detail_; }

private:
    std::string detail_;
};

// The add-in's one store of options: lower-case keys "group\name" mapped to
// text, filled from the registry by Load and written back by Save (which the
// destructor calls). Keys without a backslash live in memory only. Integers
// are decimal text; lists are keys made from a "group\prefix%d" pattern,
// numbered from 1. Not thread-safe: the IDE's thread owns it.
//
// Other processes (a second IDE, the command line) share the registry, so
// Save writes only what this store changed onto the file as it is then:
// keys it set, and keys a read created (those only while the file still
// lacks them). Keys it only read stay as the file has them.
class SettingsStore {
public:
    static constexpr const char* kCannotCreateKey = "Error! Cannot create registry key!";

    SettingsStore(platform::HKEY root, std::string keyPath);
    // Saves (a failure is dropped: nothing may leave a destructor), then
    // closes the open key.
    virtual ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Defaults, then everything stored in the registry. The first run (no
    // settings key) writes the defaults at once through Save.
    virtual void Load();
    // Writes what changed since Load or the last Save, under the registry's
    // lock; throws SettingsStoreError when the settings key or a group key
    // cannot be created or a value or the file cannot be written (the
    // values written before stay written and the rest stays to be saved).
    virtual void Save();
    // Puts the fifteen defaults into memory (as changes, when not loading).
    virtual void SetDefaults();

    // A reference into the map; an absent key is created with empty text.
    const std::string& GetString(const std::string& key);
    // Read like atol (leading blanks, sign, digits; anything else stops;
    // no digits is 0), clamped to the int range. Creates an absent key.
    int GetInt(const std::string& key);
    void SetString(const std::string& key, const std::string& text);
    void SetInt(const std::string& key, int value);

    // The list's values by number; the result is overwritten by the next call.
    const std::vector<std::string>& GetList(const std::string& pattern);
    // Entry i (from 1) = values[i - 1]; higher numbers are left alone.
    void SetList(const std::string& pattern, const std::vector<std::string>& values);
    // Removes the list from memory and at once from the registry; failed
    // when the registry kept some of its values.
    SettingsResult DeleteList(const std::string& pattern);

    // Removes one key from memory and at once from the registry; failed
    // when it was in neither or the registry refused. For tools (the command
    // line); pages use DeleteList.
    SettingsResult Remove(const std::string& key);
    // Save, with its failure as a result instead of an exception.
    SettingsResult TrySave();

    const std::map<std::string, std::string>& Entries() const { return entries_; }
    // The built-in default of a key, or null when it has none.
    static const char* DefaultOf(const std::string& key);
    // Failed when `value` under `key` could not be read back by Load (the
    // registry refuses the name, or the name or text does not fit its
    // buffers).
    static SettingsResult CheckStorable(const std::string& key, const std::string& value);
    // Failed when the registry file cannot be read (naming file and line).
    static SettingsResult CheckRegistry();
    // Why the last Load could not read the registry (file and line).
    const SettingsResult& LoadResult() const { return loadResult_; }

private:
    void ReadRegistry();
    platform::LONG DeleteStored(const std::string& key);
    void Changed(const std::string& key);
    void Forget(const std::string& key);

    platform::HKEY root_;
    std::string keyPath_;
    platform::RegKey openKey_;
    std::map<std::string, std::string> entries_;
    // What Save writes: keys set here (written), keys created by a read
    // (written only where the file has no value).
    enum class Change { kSet, kCreated };
    std::map<std::string, Change> changes_;
    bool loading_ = false;
    std::vector<std::string> listResult_;
    std::vector<std::string> deleteScratch_;
    std::deque<std::string> subkeyQueue_;
    SettingsResult loadResult_;
};

// The integer rules of GetInt, for text held elsewhere.
int ReadSettingInt(const std::string& text);

}  // namespace qm::options
