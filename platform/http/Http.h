#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

// One HTTP GET over libcurl (loaded on the first request), standing in for the WinInet calls of the
// update check. Failures are codes in the result; nothing throws.
namespace qm::platform {

enum class HttpError {
    kNone,           // a response arrived (any status)
    kBadUrl,         // not an http or https URL, or a malformed one
    kCannotResolve,  // the host or the proxy's name is unknown
    kCannotConnect,  // refused or unreachable
    kTimedOut,       // the time limit passed first
    kCancelled,      // the stop token was triggered
    kTransfer,       // the connection broke or the reply was not HTTP
    kOutOfMemory,
    kNoLibrary,  // libcurl is missing (the detail names what)
};

// A short English text for the code ("connection refused or unreachable").
const char* HttpErrorText(HttpError error);

struct HttpProxy {
    std::string host;
    std::uint16_t port = 0;  // 0: the port in `host`, else libcurl's default
};

struct HttpCredentials {
    std::string user;
    std::string_view password;  // not copied: the caller owns and wipes it
};

struct HttpRequest {
    std::string url;
    std::string userAgent;
    // The whole transfer, from the name lookup to the last byte.
    std::chrono::milliseconds timeLimit{30000};
    // Given to the server only when it asks for authentication.
    std::optional<HttpCredentials> credentials;
    // Without one, the proxy environment (http_proxy, no_proxy ...) applies.
    std::optional<HttpProxy> proxy;
    // Cancels from any thread: the transfer ends promptly with kCancelled.
    std::stop_token stop;
    // When given, set once the server's status line has arrived: another
    // thread that gave up waiting can tell a server that never answered
    // from one whose answer did not end.
    std::shared_ptr<std::atomic<bool>> answered;
};

struct HttpResponse {
    HttpError error = HttpError::kNone;
    long status = 0;
    // The announced Content-Length; absent when the reply had none.
    std::optional<std::uint64_t> contentLength;
    // At most the announced length and at most kHttpBodyLimit bytes.
    std::string body;
    // More was sent than the body keeps.
    bool truncated = false;
    // libcurl's own explanation of a failure, for logs.
    std::string detail;

    bool Ok() const { return error == HttpError::kNone; }
};

inline constexpr std::size_t kHttpBodyLimit = 1024 * 1024;

// Performs one GET and returns when it is done, failed, timed out or was
// cancelled. Redirects to http and https addresses are followed, at most
// five. Safe to call from several threads.
HttpResponse HttpGet(const HttpRequest& request);

}  // namespace qm::platform
