#pragma once

#include <string>

#include "options/settings/SettingsStore.h"

namespace qm::options {

// Where the product lives on the web. Each is a setting; an absent or empty
// one reads as the product's own default.
struct ProductAddresses {
    std::string server;  // the update server's base URL, without the file's path
    std::string productPage;
    std::string homePage;
    std::string downloadPage;
    std::string supportMail;
};

ProductAddresses DefaultProductAddresses();
// Reads without adding the keys to the store, so that a check leaves the
// settings file as it was.
ProductAddresses ReadProductAddresses(const SettingsStore& store);

// A stored value, or empty when the key is absent (the store is not changed).
std::string StoredText(const SettingsStore& store, SettingKey key);

}  // namespace qm::options
