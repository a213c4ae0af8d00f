/*
 * Builds the product's addresses from the settings, field by field, with a built-in default behind
 * each. Lookups go through the constant Entries() map because SettingsStore::GetString would
 * create an absent key and mark it for the next Save.
 */
#include "options/update/ProductAddresses.h"

namespace qm::options {

namespace {

std::string OrDefault(const SettingsStore& store, const char* key, const std::string& fallback) {
    std::string value = StoredText(store, key);
    return value.empty() ? fallback : value;
}

}  // namespace

std::string StoredText(const SettingsStore& store, const std::string& key) {
    auto entry = store.Entries().find(key);
    return entry == store.Entries().end() ? std::string() : entry->second;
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
    // The order must follow the fields of ProductAddresses: the values are assigned by position
    // and all are strings, so a swapped pair would still compile.
    return {
        OrDefault(store, kUpdateServerKey, defaults.server),
        OrDefault(store, kProductPageKey, defaults.productPage),
        OrDefault(store, kHomePageKey, defaults.homePage),
        OrDefault(store, kDownloadPageKey, defaults.downloadPage),
        OrDefault(store, kSupportMailKey, defaults.supportMail),
    };
}

}  // namespace qm::options
