#include "platform/http/Http.h"

#include <string.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "platform/http/CurlLibrary.h"
#include "platform/text/Ascii.h"

namespace qm::platform {

namespace {

// libcurl's global state is set up once, before any thread makes a handle.
bool CurlReady(const CurlApi& curl) {
    static const bool ready = curl.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

struct EasyDeleter {
    const CurlApi* curl;
    void operator()(CURL* easy) const { curl->easyCleanup(easy); }
};
struct MultiDeleter {
    const CurlApi* curl;
    void operator()(CURLM* multi) const { curl->multiCleanup(multi); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// Keeps an easy handle in a multi handle; removed before either goes.
class Attachment {
public:
    Attachment(const CurlApi& curl, CURLM* multi, CURL* easy)
        : curl_(curl), multi_(multi), easy_(easy) {
        attached_ = curl_.multiAddHandle(multi_, easy_) == CURLM_OK;
    }
    ~Attachment() {
        if (attached_) {
            curl_.multiRemoveHandle(multi_, easy_);
        }
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    bool Attached() const { return attached_; }

private:
    const CurlApi& curl_;
    CURLM* multi_;
    CURL* easy_;
    bool attached_ = false;
};

// A copy of a secret that is overwritten when it goes.
class WipedText {
public:
    // The password arrives as a view, which need not end in NUL; the copy also supplies the
    // terminator that curl_easy_setopt relies on.
    explicit WipedText(std::string_view text) : text_(text) {}
    // Unlike a plain memset just before the memory is freed, explicit_bzero is not removed by the
    // optimiser.
    ~WipedText() { explicit_bzero(text_.data(), text_.size()); }
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;
    const char* CStr() const { return text_.c_str(); }

private:
    std::string text_;
};

// What the callbacks share with the call.
struct Transfer {
    std::stop_token stop;
    std::atomic<bool>* answered = nullptr;
    std::optional<std::uint64_t> contentLength;
    std::string body;
    bool truncated = false;
    bool capped = false;  // the write callback ended the transfer on purpose
};

// Accepts digits only, with blanks and the line end trimmed: " 1234\r\n" gives 1234, while "-1",
// "12, 12" and an empty value give nullopt, which callers treat as no announced length.
std::optional<std::uint64_t> ParseLength(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n')) {
        text.remove_suffix(1);
    }
    // The largest 19-digit number, 9999999999999999999, is still below 2^64, so the multiplication
    // below cannot overflow.
    if (text.empty() || text.size() > 19) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new response (after an authentication round or a proxy's
        // CONNECT): only the last one's body and length count.
        transfer.contentLength.reset();
        transfer.body.clear();
        transfer.truncated = false;
        if (transfer.answered != nullptr) {
            transfer.answered->store(true);
        }
    } else if (constexpr std::string_view name = "content-length:";
               line.size() > name.size() &&
               strncasecmp(line.data(), name.data(), name.size()) == 0) {
        transfer.contentLength = ParseLength(line.substr(name.size()));
    }
    return size * count;
}

// Keeps at most the smaller of kHttpBodyLimit and the announced length. With 10 bytes announced, 8
// held and 5 arriving, room is 2: two bytes are appended, truncated is set and the transfer ends.
// A chunk that fills the room exactly is not a truncation.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    std::size_t length = size * count;
    std::size_t limit = kHttpBodyLimit;
    if (transfer.contentLength && *transfer.contentLength < limit) {
        limit = static_cast<std::size_t>(*transfer.contentLength);
    }
    // Taking the minimum first keeps the unsigned subtraction from wrapping if the body is already
    // longer than the limit.
    std::size_t room = limit - std::min(limit, transfer.body.size());
    transfer.body.append(data, std::min(room, length));
    if (length > room) {
        // Reading on would only be thrown away.
        transfer.truncated = true;
        transfer.capped = true;
        // A count other than the one offered makes libcurl stop with CURLE_WRITE_ERROR; capped
        // tells ErrorOf that this was intended.
        return 0;
    }
    return length;
}

// A nonzero result makes libcurl end with CURLE_ABORTED_BY_CALLBACK, the same code Perform returns
// for a stop, so both paths become kCancelled.
int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(context)->stop.stop_requested() ? 1 : 0;
}

bool StartsWithWebScheme(const std::string& url) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (url.size() >= scheme.size() &&
            AsciiEqualsIgnoreCase(std::string_view(url).substr(0, scheme.size()), scheme)) {
            return true;
        }
    }
    return false;
}

HttpError ErrorOf(CURLcode code, const Transfer& transfer) {
    switch (code) {
        case CURLE_OK:
            return HttpError::kNone;
        case CURLE_WRITE_ERROR:
            return transfer.capped ? HttpError::kNone : HttpError::kTransfer;
        case CURLE_URL_MALFORMAT:
            return HttpError::kBadUrl;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::kCannotResolve;
        case CURLE_COULDNT_CONNECT:
            return HttpError::kCannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::kTimedOut;
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpError::kCancelled;
        default:
            // A reply libcurl cannot read (a malformed status line, a header
            // larger than it takes, which it reports as out of memory) is
            // a failed transfer; the detail says what it met.
            return HttpError::kTransfer;
    }
}

HttpResponse Failure(HttpError error, std::string detail) {
    HttpResponse response;
    response.error = error;
    response.detail = std::move(detail);
    return response;
}

// Runs the transfer on the multi handle so that a stop can wake the wait
// at once instead of at libcurl's next progress call.
CURLcode Perform(const CurlApi& curl, CURLM* multi, CURL* easy, const std::stop_token& stop) {
    Attachment attachment(curl, multi, easy);
    if (!attachment.Attached()) {
        return CURLE_FAILED_INIT;
    }
    std::stop_callback wake(stop, [&curl, multi] { curl.multiWakeup(multi); });
    for (;;) {
        int running = 0;
        if (curl.multiPerform(multi, &running) != CURLM_OK) {
            return CURLE_FAILED_INIT;
        }
        if (running == 0) {
            break;
        }
        if (stop.stop_requested()) {
            return CURLE_ABORTED_BY_CALLBACK;
        }
        if (curl.multiPoll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
            return CURLE_FAILED_INIT;
        }
    }
    int left = 0;
    while (CURLMsg* message = curl.multiInfoRead(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
            return message->data.result;
        }
    }
    return CURLE_FAILED_INIT;
}

}  // namespace

const char* HttpErrorText(HttpError error) {
    switch (error) {
        case HttpError::kNone:
            return "no error";
        case HttpError::kBadUrl:
            return "not a valid http or https address";
        case HttpError::kCannotResolve:
            return "host name not found";
        case HttpError::kCannotConnect:
            return "connection refused or unreachable";
        case HttpError::kTimedOut:
            return "time limit passed";
        case HttpError::kCancelled:
            return "cancelled";
        case HttpError::kTransfer:
            return "the connection broke or the reply was not HTTP";
        case HttpError::kOutOfMemory:
            return "out of memory";
        case HttpError::kNoLibrary:
            return "libcurl could not be loaded";
    }
    return "unknown error";
}

HttpResponse HttpGet(const HttpRequest& request) {
    // Only web addresses: a setting must not turn the check into file://
    // or any other of libcurl's protocols (which also refuses them below).
    if (!StartsWithWebScheme(request.url)) {
        return Failure(HttpError::kBadUrl, request.url);
    }
    StatusOr<const CurlApi*> loaded = Curl();
    if (!loaded) {
        return Failure(HttpError::kNoLibrary, loaded.status().Message());
    }
    const CurlApi& curl = **loaded;
    if (!CurlReady(curl)) {
        return Failure(HttpError::kOutOfMemory, "libcurl could not be initialised");
    }
    EasyHandle easy(curl.easyInit(), EasyDeleter{&curl});
    MultiHandle multi(curl.multiInit(), MultiDeleter{&curl});
    if (!easy || !multi) {
        return Failure(HttpError::kOutOfMemory, "no libcurl handle");
    }
    CURL* e = easy.get();
    Transfer transfer;
    transfer.stop = request.stop;
    transfer.answered = request.answered.get();
    std::array<char, CURL_ERROR_SIZE> errorText{};
    long limit = static_cast<long>(std::max<std::chrono::milliseconds::rep>(
        1, std::min<std::chrono::milliseconds::rep>(request.timeLimit.count(), 0x7fffffff)));

    curl.easySetopt(e, CURLOPT_ERRORBUFFER, errorText.data());
    curl.easySetopt(e, CURLOPT_URL, request.url.c_str());
    // Only web addresses: a setting must not turn the check into file://
    // or any other of libcurl's protocols.
    curl.easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(e, CURLOPT_HTTPGET, 1L);
    // A moved file is followed as the system's own HTTP client would; a
    // login is never handed on to another host.
    curl.easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easySetopt(e, CURLOPT_MAXREDIRS, 5L);
    curl.easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easySetopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(e, CURLOPT_TIMEOUT_MS, limit);
    curl.easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, limit);
    if (!request.userAgent.empty()) {
        curl.easySetopt(e, CURLOPT_USERAGENT, request.userAgent.c_str());
    }
    curl.easySetopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl.easySetopt(e, CURLOPT_HEADERDATA, &transfer);
    curl.easySetopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl.easySetopt(e, CURLOPT_WRITEDATA, &transfer);
    curl.easySetopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl.easySetopt(e, CURLOPT_XFERINFODATA, &transfer);
    curl.easySetopt(e, CURLOPT_NOPROGRESS, 0L);
    if (request.credentials) {
        // libcurl keeps its own copy; ours is wiped when this scope ends.
        WipedText password(request.credentials->password);
        curl.easySetopt(e, CURLOPT_USERNAME, request.credentials->user.c_str());
        curl.easySetopt(e, CURLOPT_PASSWORD, password.CStr());
        // Asked for by the server's challenge, never volunteered.
        curl.easySetopt(e, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    }
    if (request.proxy) {
        curl.easySetopt(e, CURLOPT_PROXY, request.proxy->host.c_str());
        if (request.proxy->port != 0) {
            curl.easySetopt(e, CURLOPT_PROXYPORT, static_cast<long>(request.proxy->port));
        }
        // The user named this proxy for every host.
        curl.easySetopt(e, CURLOPT_NOPROXY, "");
    }

    CURLcode code = Perform(curl, multi.get(), e, request.stop);
    HttpResponse response;
    response.error = ErrorOf(code, transfer);
    if (!response.Ok()) {
        response.detail = errorText[0] != '\0' ? errorText.data() : curl.easyStrerror(code);
        return response;
    }
    curl.easyGetinfo(e, CURLINFO_RESPONSE_CODE, &response.status);
    response.contentLength = transfer.contentLength;
    response.body = std::move(transfer.body);
    response.truncated = transfer.truncated;
    return response;
}

}  // namespace qm::platform
