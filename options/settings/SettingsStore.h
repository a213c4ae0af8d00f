#pragma once

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "options/settings/SettingKeys.h"
#include "platform/registry/Registry.h"
#include "platform/status/Status.h"

namespace qm::options {

// Where the add-in keeps its settings, below HKEY_CURRENT_USER.
inline constexpr char kSettingsKeyPath[] = "SOFTWARE\\Penwright\\Quilldesk Add-in";

// Thrown by SettingsStore::Save, which the add-in's own documentation has
// throw. what() is the fixed user-facing text; the registry's own
// explanation (file, line, reason) is in Detail().
class SettingsStoreError : public std::runtime_error {
public:
    explicit SettingsStoreError(std::string detail);
    const std::string& Detail() const { return detail_; }

private:
    std::string detail_;
};

// The add-in's one store of options: lower-case keys "group\name" mapped to
// text, filled from the registry by Load and written back by TrySave (which the
// destructor calls). Keys without a backslash live in memory only. Integers
// are decimal text; lists are keys made from a "group\prefix%d" pattern,
// numbered from 1. Not thread-safe: the IDE's thread owns it.
//
// Other processes (a second IDE, the command line) share the registry, so
// a save writes only what this store changed onto the file as it is then:
// keys it set, and on a first run the defaults (those only while the file
// still lacks them). Keys it only read stay as the file has them.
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
    // settings key) writes the defaults at once. Failed when the registry
    // could not be read (file and line; the defaults stay in memory and the
    // file is left alone) or the first run could not write the defaults
    // ("the defaults could not be written: ..."). Never throws.
    virtual Status Load();
    // Writes what changed since Load or the last save, under the registry's
    // lock. Failed ("Error! Cannot create registry key! " and the registry's
    // reason) when the settings key or a group key cannot be created or a
    // value or the file cannot be written; the values written before stay
    // written and the rest stays to be saved.
    Status TrySave();
    // TrySave that throws SettingsStoreError instead, as documented for the
    // add-in's store; nothing else of the store throws.
    virtual void Save();
    // Puts the defaults of Keys into memory (as changes, when not loading).
    virtual void SetDefaults();

    // The value text; an absent key reads as its default (empty when it has
    // none). Reads never change the store, so they never reach the file.
    std::string GetString(SettingKey key) const;
    // Read like atol (leading blanks, sign, digits; anything else stops;
    // no digits is 0), clamped to the int range. A typed key (SettingType)
    // whose stored text is not of its type reads as its default, with one
    // warning (TakeReadWarnings), never as 0.
    int GetInt(SettingKey key) const;
    void SetString(SettingKey key, const std::string& text);
    void SetInt(SettingKey key, int value);

    // The list's values by number; the result is overwritten by the next call.
    const std::vector<std::string>& GetList(SettingList list);
    // Entry i (from 1) = values[i - 1]; higher numbers are left alone.
    void SetList(SettingList list, const std::vector<std::string>& values);
    // Removes the list from memory and at once from the registry; failed
    // when the registry kept some of its values.
    Status DeleteList(SettingList list);

    // Removes one key from memory and at once from the registry; failed
    // when it was in neither or the registry refused. For tools (the command
    // line); pages use DeleteList.
    Status Remove(SettingKey key);

    using EntryMap = std::map<std::string, std::string, std::less<>>;
    const EntryMap& Entries() const { return entries_; }
    // The stored text of `key`, or null when memory has none.
    const std::string* Find(SettingKey key) const;
    // Failed when `value` under `key` could not be read back by Load (the
    // registry refuses the name, or the name or text does not fit its
    // buffers).
    static Status CheckStorable(SettingKey key, const std::string& value);
    // Failed, saying what the key takes, when `value` is not of `key`'s type
    // (an integer key's decimal text, a flag's 0 or 1).
    static Status CheckValue(SettingKey key, std::string_view value);
    // CheckValue, and a number also within the range the Options page keeps
    // it in (what `settings set` asks of a person's value; the program's own
    // writes, such as a run's wide limits, may go past it).
    static Status CheckRange(SettingKey key, std::string_view value);
    // True for a key the program reads: a named key, an entry of a list, a
    // section's window rectangle.
    static bool IsKnownKey(std::string_view text);
    // One line for each typed key whose stored text did not parse (read as
    // its default instead), since the last call.
    std::vector<std::string> TakeReadWarnings();
    // Failed when the registry file cannot be read (naming file and line).
    static Status CheckRegistry();

private:
    void ReadRegistry();
    // The registry's reason when the changes could not all be written.
    Status WriteChanges();
    platform::LONG DeleteStored(const std::string& key);
    void Changed(const std::string& key);
    void Forget(const std::string& key);

    platform::HKEY root_;
    std::string keyPath_;
    platform::RegKey openKey_;
    EntryMap entries_;
    // What a save writes: keys set here (written), and on a first run the
    // defaults (written only where the file has no value).
    enum class Change { kSet, kCreated };
    std::map<std::string, Change> changes_;
    bool loading_ = false;
    std::vector<std::string> listResult_;
    std::vector<std::string> deleteScratch_;
    std::deque<std::string> subkeyQueue_;
    mutable std::vector<std::string> readWarnings_;
    mutable std::vector<std::string> warnedKeys_;
};

// The integer rules of GetInt, for text held elsewhere.
int ReadSettingInt(const std::string& text);

}  // namespace qm::options
