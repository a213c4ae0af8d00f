#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "options/settings/SettingsStore.h"
#include "platform/http/Http.h"

namespace qm::options {

inline constexpr char kReleaseFilePath[] = "/addon/version.txt";
inline constexpr char kBetaFilePath[] = "/addon/beta.txt";

// The Updates page's stored connection settings (group update_optdlg).
struct UpdateConnection {
    bool useProxy = false;      // "useproxy"
    std::string proxyHost;      // "proxy"
    std::string proxyPort;      // "port", digits
    bool authenticate = false;  // "authen"
    std::string user;           // "user"
};

// Absent keys read as empty or off; the store is not changed.
UpdateConnection ReadUpdateConnection(const SettingsStore& store);

// The stored proxy when "Use Proxy" is on and a host is given; otherwise
// none, and the proxy environment applies.
std::optional<platform::HttpProxy> ProxyFor(const UpdateConnection& connection);

// The server's base URL (a trailing slash is dropped) followed by `path`.
std::string UpdateFileUrl(std::string_view server, std::string_view path);

}  // namespace qm::options
