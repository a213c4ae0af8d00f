#include "platform/http/CurlLibrary.h"

#include <optional>

#include "platform/dynlib/SystemLibrary.h"

namespace qm::platform {

namespace {

struct LoadedCurl {
    std::optional<SystemLibrary> library;
    CurlApi api;
    Status status;
};

LoadedCurl Load() {
    LoadedCurl curl;
    StatusOr<SystemLibrary> library = SystemLibrary::Open(QM_CURL_SONAME);
    if (!library) {
        curl.status = library.status();
        return curl;
    }
    CurlApi& api = curl.api;
    library->Bind(api.globalInit, "curl_global_init");
    library->Bind(api.easyInit, "curl_easy_init");
    library->Bind(api.easyCleanup, "curl_easy_cleanup");
    library->Bind(api.easySetopt, "curl_easy_setopt");
    library->Bind(api.easyGetinfo, "curl_easy_getinfo");
    library->Bind(api.easyStrerror, "curl_easy_strerror");
    library->Bind(api.multiInit, "curl_multi_init");
    library->Bind(api.multiCleanup, "curl_multi_cleanup");
    library->Bind(api.multiAddHandle, "curl_multi_add_handle");
    library->Bind(api.multiRemoveHandle, "curl_multi_remove_handle");
    library->Bind(api.multiPerform, "curl_multi_perform");
    library->Bind(api.multiPoll, "curl_multi_poll");
    library->Bind(api.multiWakeup, "curl_multi_wakeup");
    library->Bind(api.multiInfoRead, "curl_multi_info_read");
    curl.status = library->status();
    curl.library = std::move(*library);
    return curl;
}

}  // namespace

StatusOr<const CurlApi*> Curl() {
    static const LoadedCurl curl = Load();
    if (!curl.status.ok()) {
        return curl.status;
    }
    return &curl.api;
}

}  // namespace qm::platform
