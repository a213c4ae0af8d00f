#pragma once

#include <string>

#include "options/settings/SettingsStore.h"

namespace qm::options {

inline constexpr char kUpdateServerKey[] = "update_optdlg\\server";
inline constexpr char kProductPageKey[] = "update_optdlg\\productpage";
inline constexpr char kHomePageKey[] = "update_optdlg\\homepage";
inline constexpr char kDownloadPageKey[] = "update_optdlg\\downloadpage";
inline constexpr char kSupportMailKey[] = "update_optdlg\\supportmail";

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
std::string StoredText(const SettingsStore& store, const std::string& key);

}  // namespace qm::options
