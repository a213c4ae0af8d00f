#pragma once

#include <cstdint>
#include <string>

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
// the keys of its own group by short name ("limit" in group "findcopydlg"
// is "findcopydlg\limit") and remembers the window rectangle. Without a
// store the placement and the settings calls do nothing (reads give empty
// text or 0).
class SettingsSection {
public:
    SettingsSection(std::string group, SettingsStore* store);
    virtual ~SettingsSection() = default;

    virtual void LoadPlacement();
    virtual void SavePlacement();
    virtual void LoadSettings();
    virtual void SaveSettings();

    int GetInt(const std::string& name);
    const std::string& GetString(const std::string& name);
    void SetInt(const std::string& name, int value);
    void SetString(const std::string& name, const std::string& text);

    const std::string& Group() const { return group_; }
    SettingsStore* Store() const { return store_; }
    const SavedRect& Placement() const { return rect_; }
    void SetPlacement(const SavedRect& rect) { rect_ = rect; }

private:
    std::string Key(const std::string& name) const { return group_ + "\\" + name; }

    std::string group_;
    SettingsStore* store_;  // not owned; may be absent
    SavedRect rect_;
    std::string noStoreText_;
};

}  // namespace qm::options
