/*
 * Joins a group and a name into a full key and passes reads and writes on to the shared store. The
 * window rectangle is the one value held here: it moves between rect_ and the store only in the
 * load and save calls, so SetPlacement alone stores nothing.
 */
#include "options/settings/SettingsSection.h"

#include <cassert>

namespace qm::options {

SettingsSection::SettingsSection(SettingGroup group, SettingsStore* store)
    : group_(group), store_(store) {}

std::string SettingsSection::Key(SettingName name) const {
    std::string key(group_.Text());
    key += '\\';
    key += name.Text();
    return key;
}

void SettingsSection::LoadPlacement() {
    if (store_ == nullptr) {
        return;
    }
    // The string from Key() lives until the end of the statement, so it outlasts the store call.
    rect_.left = store_->GetInt(SettingKey::FromText(Key(Keys::kLeft)));
    rect_.top = store_->GetInt(SettingKey::FromText(Key(Keys::kTop)));
    rect_.right = store_->GetInt(SettingKey::FromText(Key(Keys::kRight)));
    rect_.bottom = store_->GetInt(SettingKey::FromText(Key(Keys::kBottom)));
}

void SettingsSection::SavePlacement() {
    if (store_ == nullptr) {
        return;
    }
    store_->SetInt(SettingKey::FromText(Key(Keys::kLeft)), rect_.left);
    store_->SetInt(SettingKey::FromText(Key(Keys::kTop)), rect_.top);
    store_->SetInt(SettingKey::FromText(Key(Keys::kRight)), rect_.right);
    store_->SetInt(SettingKey::FromText(Key(Keys::kBottom)), rect_.bottom);
}

// Calls the virtual LoadPlacement, so an override of the placement part alone also runs from here.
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

int SettingsSection::GetInt(SettingKey key) {
    // Checked only in builds with assertions; elsewhere another group's key goes straight to the
    // store.
    assert(Owns(key));
    return store_ == nullptr ? 0 : store_->GetInt(key);
}

std::string SettingsSection::GetString(SettingKey key) {
    assert(Owns(key));
    return store_ == nullptr ? std::string() : store_->GetString(key);
}

void SettingsSection::SetInt(SettingKey key, int value) {
    assert(Owns(key));
    if (store_ != nullptr) {
        store_->SetInt(key, value);
    }
}

void SettingsSection::SetString(SettingKey key, const std::string& text) {
    assert(Owns(key));
    if (store_ != nullptr) {
        store_->SetString(key, text);
    }
}

}  // namespace qm::options
