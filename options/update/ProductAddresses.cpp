/*
 * Turns the settings store into the set of addresses the update code uses. ReadProductAddresses
 * builds the defaults first, then OrDefault picks the stored text or the default for each field.
 * StoredText does the lookup and hands out a copy.
 */
#include "options/update/ProductAddresses.h"

namespace qm::options {

namespace {

std::string OrDefault(const SettingsStore& store, SettingKey key, const std::string& fallback) {
    std::string value = StoredText(store, key);
    // An absent key and one stored as empty text look the same here, so emptying a setting brings
    // its default back.
    return value.empty() ? fallback : value;
}

}  // namespace

std::string StoredText(const SettingsStore& store, SettingKey key) {
    const std::string* text = store.Find(key);
    return text == nullptr ? std::string() : *text;
}

ProductAddresses DefaultProductAddresses() {
    // Reserved example names until the product has its own: nothing is
    // sent to anyone's real host by accident.
    return {
        "http://updates.quillmark.example", "https://quillmark.example/",
        "https://penwright.example/",       "https://quillmark.example/download/",
        "support@quillmark.example",
    };
}

ProductAddresses ReadProductAddresses(const SettingsStore& store) {
    ProductAddresses defaults = DefaultProductAddresses();
    // Filled by position: the order must match the fields of ProductAddresses, and as they are all
    // strings the compiler would not notice a swap.
    return {
        OrDefault(store, Keys::kUpdateServer, defaults.server),
        OrDefault(store, Keys::kProductPage, defaults.productPage),
        OrDefault(store, Keys::kHomePage, defaults.homePage),
        OrDefault(store, Keys::kDownloadPage, defaults.downloadPage),
        OrDefault(store, Keys::kSupportMail, defaults.supportMail),
    };
}

}  // namespace qm::options
