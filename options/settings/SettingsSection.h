#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "options/settings/SettingsStore.h"

namespace qm::options {

// A window rectangle in screen coordinates.
struct SavedRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The base of every option page and dialog with remembered state: reaches
// the keys of its own group (Keys::kFindHistoryLimit in group
// Keys::kFindCopyDialog) and remembers the window rectangle in the names
// Keys::kLeft, kTop, kRight and kBottom of its group. Without a store the
// placement and the settings calls do nothing (reads give empty text or 0).
class SettingsSection {
public:
    SettingsSection(SettingGroup group, SettingsStore* store);
    virtual ~SettingsSection() = default;

    virtual void LoadPlacement();
    virtual void SavePlacement();
    virtual void LoadSettings();
    virtual void SaveSettings();

    // `key` is one of the section's group.
    int GetInt(SettingKey key);
    std::string GetString(SettingKey key);
    void SetInt(SettingKey key, int value);
    void SetString(SettingKey key, const std::string& text);

    std::string_view Group() const { return group_.Text(); }
    SettingsStore* Store() const { return store_; }
    const SavedRect& Placement() const { return rect_; }
    void SetPlacement(const SavedRect& rect) { rect_ = rect; }

private:
    // The key of `name` in the section's group.
    std::string Key(SettingName name) const;
    bool Owns(SettingKey key) const { return key.Group() == group_.Text(); }

    SettingGroup group_;
    SettingsStore* store_;  // not owned; may be absent
    SavedRect rect_;
};

}  // namespace qm::options
