#include "options/settings/SettingsStore.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "options/settings/ListPattern.h"
#include "platform/text/Ascii.h"

namespace qm::options {

using namespace qm::platform;

namespace {

constexpr DWORD kBufferSize = 8192;

struct Default {
    const char* key;
    const char* value;
};

constexpr Default kDefaults[] = {
    {"search\\search1", "// NOTE: "},
    {"search\\text1", "Carefully read notes about code"},
    {"keywords_optdlg\\extensions", ".cpp;.hpp;.hxx;.cxx;.c;.h;"},
    {"sorting_optdlg\\parsetime", "10000"},
    {"sorting_optdlg\\showtime", "20000"},
    {"stldbg_optdlg\\autotype", "1"},
    {"stldbg_optdlg\\autoexpand", "1"},
    {"stldbg_optdlg\\showsymbolchange", "0"},
    {"stldbg_optdlg\\symbolchange", "1"},
    {"stldbgdlg\\autoexpand", "400"},
    {"stldbgdlg\\limit", "20"},
    {"findcopydlg\\limit", "20"},
    {"findcopydlg\\matchcase", "0"},
    {"findcopydlg\\regexp", "0"},
    {"findcopydlg\\up", "0"},
};

LONG WriteText(HKEY key, const std::string& name, const std::string& text) {
    return RegSetValueEx(key, name.c_str(), REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1));
}

}  // namespace

SettingsStoreError::SettingsStoreError(std::string detail)
    : std::runtime_error(SettingsStore::kCannotCreateKey), detail_(std::move(detail)) {}

int ReadSettingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

SettingsStore::SettingsStore(HKEY root, std::string keyPath)
    : root_(root), keyPath_(std::move(keyPath)) {}

SettingsStore::~SettingsStore() {
    try {
        Save();
    } catch (...) {
        // A read-only or broken registry must not end the host process.
    }
    entries_.clear();
    openKey_.Close();
}

void SettingsStore::SetDefaults() {
    for (const Default& entry : kDefaults) {
        entries_[entry.key] = entry.value;
    }
}

void SettingsStore::Load() {
    loadError_.clear();
    SetDefaults();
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
            loadError_ = RegistryLastError();
            return;
        } else {
            ReadRegistry();
        }
    }
    if (firstRun) {
        Save();
        return;
    }
    if (RegOpenKeyEx(root_, keyPath_.c_str(), 0, KEY_ALL_ACCESS, openKey_.Put()) != ERROR_SUCCESS) {
        RegOpenKeyEx(root_, keyPath_.c_str(), 0, KEY_READ, openKey_.Put());
    }
}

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
        DWORD nameSize = kBufferSize;
        DWORD dataSize = kBufferSize;
        DWORD type = REG_NONE;
        LONG rc = RegEnumValue(openKey_.Get(), index, name.data(), &nameSize, &type, data.data(),
                               &dataSize);
        if (rc == ERROR_SUCCESS) {
            if (type == REG_SZ) {
                const char* text = reinterpret_cast<const char*>(data.data());
                entries_[group + "\\" + AsciiLower(std::string_view(name.data(), nameSize))] =
                    std::string(text, ::strnlen(text, dataSize));
            }
            ++index;
            continue;
        }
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

void SettingsStore::Save() {
    RegistryBatch batch;  // one atomic rewrite of the file for the whole store
    auto fail = [&batch] {
        std::string detail = RegistryLastError();
        if (batch.Commit() != ERROR_SUCCESS) {
            detail = RegistryLastError();
        }
        throw SettingsStoreError(detail);  // what was written so far stays written
    };
    if (RegCreateKeyEx(root_, keyPath_.c_str(), 0, KEY_ALL_ACCESS, openKey_.Put(), nullptr) !=
        ERROR_SUCCESS) {
        fail();
    }
    RegKey groupKey;
    std::string openGroup;
    bool groupOpen = false;
    for (const auto& [key, value] : entries_) {
        std::size_t slash = key.find('\\');
        if (slash == std::string::npos) {
            continue;
        }
        std::string group = key.substr(0, slash);
        std::string name = key.substr(slash + 1);
        if (group.empty()) {
            WriteText(openKey_.Get(), name, value);
            continue;
        }
        if (!groupOpen || group != openGroup) {
            groupKey.Close();
            groupOpen = false;
            if (RegCreateKeyEx(root_, (keyPath_ + "\\" + group).c_str(), 0, KEY_ALL_ACCESS,
                               groupKey.Put(), nullptr) != ERROR_SUCCESS) {
                fail();
            }
            openGroup = group;
            groupOpen = true;
        }
        WriteText(groupKey.Get(), name, value);  // a single failed value is ignored
    }
    groupKey.Close();
    if (batch.Commit() != ERROR_SUCCESS) {
        throw SettingsStoreError(RegistryLastError());
    }
}

std::string& SettingsStore::GetString(const std::string& key) {
    return entries_[key];
}

int SettingsStore::GetInt(const std::string& key) {
    return ReadSettingInt(entries_[key]);
}

void SettingsStore::SetString(const std::string& key, const std::string& text) {
    entries_[key] = text;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    entries_[key] = std::to_string(value);
}

const std::vector<std::string>& SettingsStore::GetList(const std::string& pattern) {
    listResult_.clear();
    std::vector<std::pair<int, const std::string*>> found;
    for (const auto& [key, value] : entries_) {
        int number = 0;
        if (MatchListKey(pattern, key, number)) {
            found.emplace_back(number, &value);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [number, value] : found) {
        listResult_.push_back(*value);
    }
    return listResult_;
}

void SettingsStore::SetList(const std::string& pattern, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        entries_[FormatListKey(pattern, static_cast<int>(i + 1))] = values[i];
    }
}

void SettingsStore::DeleteStored(const std::string& key) {
    std::size_t slash = key.find('\\');
    if (slash == std::string::npos) {
        return;  // never stored
    }
    std::string path = keyPath_ + "\\" + key.substr(0, slash);
    if (RegOpenKeyEx(root_, path.c_str(), 0, KEY_ALL_ACCESS, openKey_.Put()) == ERROR_SUCCESS) {
        RegDeleteValue(openKey_.Get(), key.substr(slash + 1).c_str());
    }
}

void SettingsStore::DeleteList(const std::string& pattern) {
    deleteScratch_.clear();
    for (const auto& [key, value] : entries_) {
        int number = 0;
        if (MatchListKey(pattern, key, number)) {
            deleteScratch_.push_back(key);
        }
    }
    RegistryBatch batch;  // all removals reach the file in one write, at once
    for (const std::string& key : deleteScratch_) {
        entries_.erase(key);
        DeleteStored(key);
    }
}

bool SettingsStore::Remove(const std::string& key) {
    bool inMemory = entries_.erase(key) != 0;
    bool stored = false;
    std::size_t slash = key.find('\\');
    if (slash != std::string::npos) {
        std::string path = keyPath_ + "\\" + key.substr(0, slash);
        if (RegOpenKeyEx(root_, path.c_str(), 0, KEY_ALL_ACCESS, openKey_.Put()) == ERROR_SUCCESS) {
            stored = RegDeleteValue(openKey_.Get(), key.substr(slash + 1).c_str()) == ERROR_SUCCESS;
        }
    }
    return inMemory || stored;
}

}  // namespace qm::options
