/*
 * Gives a page or dialog access to one group of the store: each read or write puts the group and a
 * backslash before the short name and forwards it to the store. The rectangle goes through the
 * same calls as four integers. Because the store creates a key on reading, loading a placement
 * that was never saved leaves four empty entries there and zeros here.
 */
#include "options/settings/SettingsSection.h"

namespace qm::options {

SettingsSection::SettingsSection(std::string group, SettingsStore* store)
    : group_(std::move(group)), store_(store) {}

void SettingsSection::LoadPlacement() {
    if (store_ == nullptr) {
        return;
    }
    rect_.left = GetInt("left");
    rect_.top = GetInt("top");
    rect_.right = GetInt("right");
    rect_.bottom = GetInt("bottom");
}

void SettingsSection::SavePlacement() {
    if (store_ == nullptr) {
        return;
    }
    SetInt("left", rect_.left);
    SetInt("top", rect_.top);
    SetInt("right", rect_.right);
    SetInt("bottom", rect_.bottom);
}

void SettingsSection::LoadSettings() {
    if (store_ != nullptr) {
        LoadPlacement();
    }
}

void SettingsSection::SaveSettings() {
    if (store_ != nullptr) {
        SavePlacement();
    }
}

int SettingsSection::GetInt(const std::string& name) {
    return store_ == nullptr ? 0 : store_->GetInt(Key(name));
}

const std::string& SettingsSection::GetString(const std::string& name) {
    if (store_ == nullptr) {
        // A reference needs an object that outlives the call, hence a member and not a local empty
        // string.
        noStoreText_.clear();
        return noStoreText_;
    }
    return store_->GetString(Key(name));
}

void SettingsSection::SetInt(const std::string& name, int value) {
    if (store_ != nullptr) {
        store_->SetInt(Key(name), value);
    }
}

void SettingsSection::SetString(const std::string& name, const std::string& text) {
    if (store_ != nullptr) {
        store_->SetString(Key(name), text);
    }
}

}  // namespace qm::options
