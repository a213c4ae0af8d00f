/*
 * Turns stored connection settings into what an HTTP request needs. ReadUpdateConnection copies
 * the raw values, the port still as text; ProxyFor parses that port only when a proxy is really in
 * use, and UpdateFileUrl joins server and path.
 */
#include "options/update/UpdateConnection.h"

#include "options/update/ProductAddresses.h"

namespace qm::options {

namespace {

// A port of 1 to 65535 written in digits; anything else is none (0).
std::uint16_t PortOf(const std::string& text) {
    // Five digits at most keep the sum below at 99999 or less, so it cannot overflow.
    if (text.empty() || text.size() > 5) {
        return 0;
    }
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // "70000" passes the length test and becomes 0 here; a bare cast would make it port 4464.
    return value <= 65535 ? static_cast<std::uint16_t>(value) : 0;
}

}  // namespace

UpdateConnection ReadUpdateConnection(const SettingsStore& store) {
    UpdateConnection connection;
    connection.useProxy = ReadSettingInt(StoredText(store, Keys::kUseProxy)) != 0;
    connection.proxyHost = StoredText(store, Keys::kProxy);
    connection.proxyPort = StoredText(store, Keys::kPort);
    connection.authenticate = ReadSettingInt(StoredText(store, Keys::kAuthenticate)) != 0;
    connection.user = StoredText(store, Keys::kUser);
    return connection;
}

// Only the switch and the host decide: a host with an unreadable port still gives a proxy, with
// port 0.
std::optional<platform::HttpProxy> ProxyFor(const UpdateConnection& connection) {
    if (!connection.useProxy || connection.proxyHost.empty()) {
        return std::nullopt;
    }
    return platform::HttpProxy{connection.proxyHost, PortOf(connection.proxyPort)};
}

std::string UpdateFileUrl(std::string_view server, std::string_view path) {
    // Drops every trailing slash, not just one. None is put back, so `path` must begin with its
    // own.
    while (!server.empty() && server.back() == '/') {
        server.remove_suffix(1);
    }
    return std::string(server) + std::string(path);
}

}  // namespace qm::options
