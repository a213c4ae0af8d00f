/*
 * Keeps the settings as text in entries_ and the keys still to be written in changes_. Load lays
 * down the defaults and reads the registry over them; the setters then touch only memory, and
 * WriteChanges, behind both TrySave and Save, carries the queued keys to the registry. DeleteList
 * and Remove skip the queue and change the registry at once. openKey_ is shared by loading, saving
 * and deleting and is left on whichever key was opened last, so each of them opens the key it
 * needs before using it.
 */
#include "options/settings/SettingsStore.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <utility>

#include "options/settings/ListPattern.h"
#include "platform/text/Ascii.h"

namespace qm::options {

using namespace qm::platform;

namespace {

// The name and data buffers of Load, as the add-in has them.
constexpr DWORD kBufferSize = 8192;
// The registry's limit for a key name.
constexpr std::size_t kMaxGroupLength = 255;

// The size counts the terminating NUL, as REG_SZ data should: "abc" is written as 4 bytes.
LONG WriteText(HKEY key, const std::string& name, const std::string& text) {
    return RegSetValueEx(key, name.c_str(), REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1));
}

}  // namespace

SettingsStoreError::SettingsStoreError(std::string detail)
    : std::runtime_error(SettingsStore::kCannotCreateKey), detail_(std::move(detail)) {}

// A key found in Keys::kAll comes back as the table's own entry, with its type, default and range.
// The comparison is exact, so text in another letter case misses the table and becomes a key built
// from the text alone.
SettingKey SettingKey::FromText(std::string_view text) {
    for (const SettingKey* key : Keys::kAll) {
        if (key->Text() == text) {
            return *key;
        }
    }
    return SettingKey(text);
}

int ReadSettingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capping at INT_MAX + 1 keeps a long run of digits from overflowing, yet leaves room for
        // INT_MIN: "-2147483648" reaches 2147483648 and is negated exactly, while "99999999999"
        // stops at the cap and is clamped below to 2147483647.
        value = std::min(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

SettingsStore::SettingsStore(HKEY root, std::string keyPath)
    : root_(root), keyPath_(std::move(keyPath)) {}

SettingsStore::~SettingsStore() {
    // A read-only or broken registry must not end the host process.
    TrySave().Ignore();
    entries_.clear();
    openKey_.Close();
}

void SettingsStore::SetDefaults() {
    for (const SettingKey* key : Keys::kAll) {
        // A key without a default is passed over, so whatever memory holds for it stays.
        if (key->Default() == nullptr) {
            continue;
        }
        std::string text(key->Text());
        entries_[text] = key->Default();
        // Outside Load, a reset counts as an edit: every default is queued as kSet and replaces
        // the stored value at the next save.
        if (!loading_) {
            Changed(text);
        }
    }
}

const std::string* SettingsStore::Find(SettingKey key) const {
    // The map's std::less<> lets it search by the key's text without building a std::string first.
    auto entry = entries_.find(key.Text());
    return entry == entries_.end() ? nullptr : &entry->second;
}

Status SettingsStore::CheckStorable(SettingKey settingKey, const std::string& value) {
    const std::string_view key = settingKey.Text();
    std::size_t slash = key.find('\\');
    // Only a missing backslash or an empty name is refused. An empty group passes, since "\name"
    // stands for a value directly in the settings key.
    if (slash == std::string::npos || slash + 1 == key.size()) {
        return Status::Error("a key has the form group\\name");
    }
    const std::string_view group = key.substr(0, slash);
    const std::string_view name = key.substr(slash + 1);
    if (key.find_first_of("\r\n") != std::string::npos) {
        return Status::Error("a key cannot hold a line break");
    }
    if (group.size() > kMaxGroupLength) {
        return Status::Error("a group name has at most " + std::to_string(kMaxGroupLength) +
                             " characters");
    }
    // One byte of the buffer goes to the terminator, so 8191 bytes is the longest name, and the
    // longest value, that ReadRegistry can take back.
    if (name.size() + 1 > kBufferSize) {
        return Status::Error("a name has at most " + std::to_string(kBufferSize - 1) + " bytes");
    }
    if (value.size() + 1 > kBufferSize) {
        return Status::Error("a value has at most " + std::to_string(kBufferSize - 1) + " bytes");
    }
    // ReadRegistry cuts the data at its first NUL, so "ab", NUL, "cd" would come back as "ab".
    if (value.find('\0') != std::string::npos) {
        return Status::Error("a value cannot hold a NUL byte");
    }
    return {};
}

Status SettingsStore::CheckRegistry() {
    if (RegistryCheck() != ERROR_SUCCESS) {
        return Status::Error(RegistryLastError());
    }
    return {};
}

Status SettingsStore::TrySave() {
    Status written = WriteChanges();
    if (!written.ok()) {
        return Status::Error(std::string(kCannotCreateKey) + " " + written.Message());
    }
    return {};
}

void SettingsStore::Save() {
    Status written = WriteChanges();
    if (!written.ok()) {
        // Only the registry's reason is passed on, because the exception's what() already carries
        // the fixed text that TrySave puts in front.
        throw SettingsStoreError(written.Message());
    }
}

void SettingsStore::Changed(const std::string& key) {
    // Assignment also turns a pending kCreated into kSet: once a value has been set on purpose, it
    // is written even if another process has stored one meanwhile.
    changes_[key] = Change::kSet;
}

void SettingsStore::Forget(const std::string& key) {
    changes_.erase(key);
}

Status SettingsStore::Load() {
    loading_ = true;
    SetDefaults();
    loading_ = false;
    // Edits not yet saved are dropped here. ReadRegistry may queue keys again, so this has to come
    // before it.
    changes_.clear();
    bool firstRun = false;
    {
        RegistryBatch snapshot;  // one lock and one consistent view for the whole read
        LONG rc = RegOpenKeyEx(root_, keyPath_.c_str(), 0, KEY_ALL_ACCESS, openKey_.Put());
        if (rc == ERROR_ACCESS_DENIED) {
            // A read-only registry still holds the user's settings: read them
            // (Save will say that it cannot write).
            rc = RegOpenKeyEx(root_, keyPath_.c_str(), 0, KEY_READ, openKey_.Put());
        }
        if (rc == ERROR_FILE_NOT_FOUND) {
            firstRun = true;
        } else if (rc != ERROR_SUCCESS) {
            // An unreadable file is not the first run: keep the defaults and
            // leave the file alone rather than overwrite it.
            return Status::Error(RegistryLastError());
        } else {
            ReadRegistry();
        }
    }
    // The snapshot's scope has ended, so the write below runs in a batch of its own.
    if (firstRun) {
        // The defaults, where no other first run wrote the key meanwhile.
        for (const auto& [key, value] : entries_) {
            changes_.try_emplace(key, Change::kCreated);
        }
        return TrySave().Context("the defaults could not be written");
    }
    // ReadRegistry leaves openKey_ on the last group it visited; this brings it back to the
    // settings key.
    if (RegOpenKeyEx(root_, keyPath_.c_str(), 0, KEY_ALL_ACCESS, openKey_.Put()) != ERROR_SUCCESS &&
        RegOpenKeyEx(root_, keyPath_.c_str(), 0, KEY_READ, openKey_.Put()) != ERROR_SUCCESS) {
        openKey_.Close();  // a save creates it again
    }
    return {};
}

// Reads in two passes over the one handle. The names of all groups are collected first, because
// openKey_ is then moved from the settings key to each group in turn. Values found directly in the
// settings key come first and get an empty group, as in "\name". Groups nested deeper are not
// visited.
void SettingsStore::ReadRegistry() {
    std::vector<char> name(kBufferSize);
    std::vector<BYTE> data(kBufferSize);
    subkeyQueue_.clear();
    for (DWORD index = 0;; ++index) {
        DWORD nameSize = kBufferSize;
        if (RegEnumKeyEx(openKey_.Get(), index, name.data(), &nameSize) != ERROR_SUCCESS) {
            break;
        }
        subkeyQueue_.push_back(AsciiLower(std::string_view(name.data(), nameSize)));
    }
    std::string group;
    DWORD index = 0;
    while (true) {
        // The sizes are both input and output: each call overwrites them with the lengths found,
        // so they must be set to the full buffer again for every value.
        DWORD nameSize = kBufferSize;
        DWORD dataSize = kBufferSize;
        DWORD type = REG_NONE;
        LONG rc = RegEnumValue(openKey_.Get(), index, name.data(), &nameSize, &type, data.data(),
                               &dataSize);
        if (rc == ERROR_SUCCESS) {
            // entries_ compares exactly, so names are lower-cased to land on the store's keys: a
            // stored "Left" replaces the default of "left".
            std::string key = group + "\\" + AsciiLower(std::string_view(name.data(), nameSize));
            // A value of another type never replaces the text in memory. If memory has no entry
            // for its key, it is ignored and stays in the registry as it is.
            if (type == REG_SZ) {
                const char* text = reinterpret_cast<const char*>(data.data());
                // The length is limited by dataSize, so data stored without a terminator is not
                // read past its end.
                entries_[key] = std::string(text, ::strnlen(text, dataSize));
            } else if (entries_.contains(key)) {
                Changed(key);  // the next Save puts the text value of memory in its place
            }
            ++index;
            continue;
        }
        if (rc == ERROR_MORE_DATA) {
            // A value that does not fit keeps its default; the rest of its
            // group is still read.
            ++index;
            continue;
        }
        // Any other result ends the current group, and reading goes on with the next one in the
        // queue.
        if (subkeyQueue_.empty()) {
            break;
        }
        std::string next = subkeyQueue_.front();
        if (RegOpenKeyEx(root_, (keyPath_ + "\\" + next).c_str(), 0, KEY_ALL_ACCESS,
                         openKey_.Put()) != ERROR_SUCCESS &&
            RegOpenKeyEx(root_, (keyPath_ + "\\" + next).c_str(), 0, KEY_READ, openKey_.Put()) !=
                ERROR_SUCCESS) {
            break;
        }
        group = std::move(next);
        subkeyQueue_.pop_front();
        index = 0;
    }
    subkeyQueue_.clear();
}

// Replays changes_ onto the registry as it is now. Every way out goes through settle, which
// commits the batch, so values written before a failure are kept.
Status SettingsStore::WriteChanges() {
    RegistryBatch batch;  // under the lock throughout, one atomic rewrite of the file
    // Finished keys are gathered here rather than erased at once: erasing would disturb the loop
    // over changes_, and a key may leave the queue only after the commit has succeeded. If the
    // commit fails, all of them stay queued for the next save.
    std::vector<std::string> written;
    // Writes what was done; what was written so far stays written, and a
    // failure (`failed`, with its detail) is the result.
    auto settle = [this, &batch, &written](bool failed, const std::string& detail) -> Status {
        if (batch.Commit() != ERROR_SUCCESS) {
            return Status::Error(RegistryLastError());  // nothing reached the file
        }
        for (const std::string& key : written) {
            changes_.erase(key);
        }
        if (failed) {
            return Status::Error(detail);
        }
        return {};
    };
    if (RegCreateKeyEx(root_, keyPath_.c_str(), 0, KEY_ALL_ACCESS, openKey_.Put(), nullptr) !=
        ERROR_SUCCESS) {
        return settle(true, RegistryLastError());
    }
    RegKey groupKey;
    std::string openGroup;
    bool groupOpen = false;
    bool valueFailed = false;
    std::string firstFailure;
    for (const auto& [key, change] : changes_) {
        auto entry = entries_.find(key);
        std::size_t slash = key.find('\\');
        if (entry == entries_.end() || slash == std::string::npos) {
            written.push_back(key);  // gone, or memory only
            continue;
        }
        std::string group = key.substr(0, slash);
        std::string name = key.substr(slash + 1);
        // A key such as "\name" has an empty group, and its value belongs in the settings key
        // itself, where ReadRegistry finds it.
        HKEY target = openKey_.Get();
        if (!group.empty()) {
            // changes_ is sorted, so keys of one group follow each other and each group is opened
            // once: "a\x", "a\y", "b\x" opens a, then b.
            if (!groupOpen || group != openGroup) {
                groupKey.Close();
                groupOpen = false;
                if (RegCreateKeyEx(root_, (keyPath_ + "\\" + group).c_str(), 0, KEY_ALL_ACCESS,
                                   groupKey.Put(), nullptr) != ERROR_SUCCESS) {
                    // A group that cannot be created ends the save, unlike a single failed value,
                    // after which the loop goes on. Its keys and those after it stay queued.
                    return settle(true, RegistryLastError());
                }
                openGroup = group;
                groupOpen = true;
            }
            target = groupKey.Get();
        }
        // The query passes no buffers: it only asks whether the value exists. Keys marked kSet
        // skip it and overwrite what is there.
        if (change == Change::kCreated &&
            RegQueryValueEx(target, name.c_str(), nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
            written.push_back(key);  // another process wrote it meanwhile: theirs stays
            continue;
        }
        if (WriteText(target, name, entry->second) != ERROR_SUCCESS) {
            // Only the first failure is reported. Each failed key is left out of `written`, so it
            // stays queued and is tried again by the next save.
            if (!valueFailed) {
                valueFailed = true;
                firstFailure = key + ": " + RegistryLastError();
            }
            continue;
        }
        written.push_back(key);
    }
    groupKey.Close();
    return settle(valueFailed, firstFailure);
}

std::string SettingsStore::GetString(SettingKey key) const {
    if (const std::string* text = Find(key)) {
        return *text;
    }
    // Reached when memory has no entry, for example before Load or after Remove.
    return key.Default() != nullptr ? key.Default() : std::string();
}

Status SettingsStore::CheckValue(SettingKey key, std::string_view value) {
    if (key.Type() == SettingType::kFlag) {
        return value == "0" || value == "1" ? Status() : Status::Error("it takes 0 or 1");
    }
    if (key.Type() == SettingType::kText) {
        return {};
    }
    std::string_view digits = value;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    // Ten digits are enough for any int, and the limit keeps std::stoll below from running out of
    // range. Leading zeros count towards it, and blanks are refused although ReadSettingInt would
    // skip them.
    const bool integer = !digits.empty() && digits.size() <= 10 &&
                         std::all_of(digits.begin(), digits.end(), IsAsciiDigit);
    // The two readings differ when the number does not fit an int: "3000000000" is clamped to
    // 2147483647 by ReadSettingInt but stays 3000000000 in std::stoll, so it is refused.
    if (!integer || ReadSettingInt(std::string(value)) != std::stoll(std::string(value))) {
        return Status::Error("it takes a whole number (the Options page takes " +
                             std::to_string(key.Min()) + " to " + std::to_string(key.Max()) + ")");
    }
    return {};
}

Status SettingsStore::CheckRange(SettingKey key, std::string_view value) {
    QM_RETURN_IF_ERROR(CheckValue(key, value));
    if (key.Type() != SettingType::kInt) {
        return {};
    }
    // CheckValue has already accepted the text, so the conversion cannot throw. Both ends of the
    // range are allowed.
    const long long number = std::stoll(std::string(value));
    if (number < key.Min() || number > key.Max()) {
        return Status::Error("it takes " + std::to_string(key.Min()) + " to " +
                             std::to_string(key.Max()) + ", as the Options page does");
    }
    return {};
}

bool SettingsStore::IsKnownKey(std::string_view text) {
    for (const SettingKey* key : Keys::kAll) {
        if (key->Text() == text) {
            return true;
        }
    }
    for (SettingList list : {Keys::kKeywords, Keys::kDescriptions, Keys::kOutputColumns,
                             Keys::kAvailableColumns, Keys::kViewerHistory, Keys::kFindHistory}) {
        const std::string_view pattern = list.Pattern();
        const std::string_view prefix = pattern.substr(0, pattern.find("%d"));
        // The number must be there and must not start with 0. For a pattern "g\item%d", "g\item12"
        // is known, while "g\item", "g\item0" and "g\item01" are not.
        if (text.size() > prefix.size() && text.starts_with(prefix) && text[prefix.size()] != '0' &&
            std::all_of(text.begin() + static_cast<std::ptrdiff_t>(prefix.size()), text.end(),
                        IsAsciiDigit)) {
            return true;
        }
    }
    // A further section that remembers its rectangle must have its group added here, or its four
    // placement keys count as unknown unless Keys::kAll names them.
    for (SettingGroup group :
         {Keys::kKeywordsPage, Keys::kSortingPage, Keys::kWorkspacePage, Keys::kUpdatePage,
          Keys::kStlDebugPage, Keys::kViewerDialog, Keys::kFindCopyDialog}) {
        for (SettingName name : {Keys::kLeft, Keys::kTop, Keys::kRight, Keys::kBottom}) {
            if (text == std::string(group.Text()) + "\\" + std::string(name.Text())) {
                return true;
            }
        }
    }
    return false;
}

std::vector<std::string> SettingsStore::TakeReadWarnings() {
    // Hands over the collected lines and empties the list. warnedKeys_ is kept, so a key already
    // reported does not warn again during the life of this store.
    return std::exchange(readWarnings_, {});
}

int SettingsStore::GetInt(SettingKey key) const {
    const std::string text = GetString(key);
    // Empty text (an older version wrote some flags so) reads as the default
    // without a word.
    const std::string* stored = Find(key);
    // Only the type is checked, not the Options page's range, so a whole number beyond that range
    // is returned as stored. With a default of "50", a stored "12px" reads as 50 for an integer
    // key, whereas a text key would give 12.
    if (key.Type() != SettingType::kText && stored != nullptr && !stored->empty() &&
        !CheckValue(key, text).ok()) {
        const std::string name(key.Text());
        if (std::find(warnedKeys_.begin(), warnedKeys_.end(), name) == warnedKeys_.end()) {
            warnedKeys_.push_back(name);
            readWarnings_.push_back(name + ": the stored \"" + text +
                                    "\" is not a valid value; reading the default, " +
                                    (key.Default() != nullptr ? key.Default() : "0"));
        }
        return key.Default() != nullptr ? ReadSettingInt(key.Default()) : 0;
    }
    // Without this branch, empty text would go to ReadSettingInt and come out as 0 instead of the
    // default.
    if (key.Type() != SettingType::kText && stored != nullptr && stored->empty()) {
        return key.Default() != nullptr ? ReadSettingInt(key.Default()) : 0;
    }
    return ReadSettingInt(text);
}

void SettingsStore::SetString(SettingKey key, const std::string& text) {
    std::string name(key.Text());
    entries_[name] = text;
    // Queued even when the text is the same as before, so the next save also replaces a value that
    // another process has stored since.
    Changed(name);
}

void SettingsStore::SetInt(SettingKey key, int value) {
    SetString(key, std::to_string(value));
}

const std::vector<std::string>& SettingsStore::GetList(SettingList list) {
    const std::string_view pattern = list.Pattern();
    listResult_.clear();
    // Pointers into entries_ avoid copying the texts twice; they stay valid because the map is not
    // changed before the result is filled.
    std::vector<std::pair<int, const std::string*>> found;
    for (const auto& [key, value] : entries_) {
        int number = 0;
        if (MatchListKey(pattern, key, number)) {
            found.emplace_back(number, &value);
        }
    }
    // The map is in text order, which puts "item10" before "item2"; sorting by number restores the
    // list's order. Gaps close up: entries 1 and 3 become elements 0 and 1.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [number, value] : found) {
        listResult_.push_back(*value);
    }
    return listResult_;
}

// Writing 2 values over a list of 5 leaves entries 3 to 5 in place, so a caller that shortens a
// list has to call DeleteList first.
void SettingsStore::SetList(SettingList list, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string key = FormatListKey(list.Pattern(), static_cast<int>(i + 1));
        entries_[key] = values[i];
        Changed(key);
    }
}

// Returns the registry's code unchanged. Both callers take ERROR_FILE_NOT_FOUND to mean that
// nothing was stored, which is why a key without a backslash reports it too.
LONG SettingsStore::DeleteStored(const std::string& key) {
    std::size_t slash = key.find('\\');
    if (slash == std::string::npos) {
        return ERROR_FILE_NOT_FOUND;  // never stored
    }
    std::string path = keyPath_ + "\\" + key.substr(0, slash);
    LONG rc = RegOpenKeyEx(root_, path.c_str(), 0, KEY_ALL_ACCESS, openKey_.Put());
    if (rc == ERROR_SUCCESS) {
        rc = RegDeleteValue(openKey_.Get(), key.substr(slash + 1).c_str());
    }
    return rc;
}

Status SettingsStore::DeleteList(SettingList list) {
    const std::string_view pattern = list.Pattern();
    deleteScratch_.clear();
    for (const auto& [key, value] : entries_) {
        int number = 0;
        if (MatchListKey(pattern, key, number)) {
            // The keys are copied first, since erasing entries inside this loop would invalidate
            // its iterator.
            deleteScratch_.push_back(key);
        }
    }
    RegistryBatch batch;  // all removals reach the file in one write, at once
    Status result;
    for (const std::string& key : deleteScratch_) {
        entries_.erase(key);
        Forget(key);
        LONG rc = DeleteStored(key);
        // A failed removal does not stop the others, and the first reason is the one kept. The
        // entries are gone from memory either way.
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND && result.ok()) {
            result = Status::Error(RegistryLastError());
        }
    }
    if (batch.Commit() != ERROR_SUCCESS) {
        return Status::Error(RegistryLastError());
    }
    return result;
}

Status SettingsStore::Remove(SettingKey settingKey) {
    const std::string key(settingKey.Text());
    bool inMemory = entries_.erase(key) != 0;
    Forget(key);
    LONG rc = DeleteStored(key);
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
        return Status::Error("cannot change the registry: " + RegistryLastError());
    }
    // Having been in one place is enough: a default never written, or a stored value this store
    // never read, is removed without an error.
    if (!inMemory && rc != ERROR_SUCCESS) {
        return Status::Error("no such key: " + key);
    }
    return {};
}

}  // namespace qm::options
