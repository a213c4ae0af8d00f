/*
 * Runs one update check on a worker thread while the caller waits under a time limit. Start hands
 * Work to the worker; Work fetches the file, turns the reply into result_ and asks the notifier.
 * Wait joins the worker before it reads result_, and that join is what lets the two threads share
 * it without a lock. Start must come before Wait; Run does both.
 */
#include "options/update/UpdateCheck.h"

#include <algorithm>

#include "options/update/UpdateMessages.h"
#include "platform/win/ModalWait.h"

namespace qm::options {

UpdateCheckRequest MakeUpdateCheckRequest(std::string_view server, std::string_view path,
                                          const UpdateConnection& connection, Password password) {
    UpdateCheckRequest request;
    request.url = UpdateFileUrl(server, path);
    request.proxy = ProxyFor(connection);
    request.authenticate = connection.authenticate;
    request.user = connection.user;
    request.password = std::move(password);
    return request;
}

UpdateCheck::UpdateCheck(UpdateCheckRequest request, std::chrono::milliseconds limit,
                         UpdateNotifier notify)
    : request_(std::move(request)), limit_(limit), notify_(std::move(notify)) {}

// The stop comes before the join: a check dropped without Wait would otherwise hold the destructor
// until the transfer or an open box ended.
UpdateCheck::~UpdateCheck() {
    worker_.RequestStop();
    worker_.Join();
}

void UpdateCheck::Start() {
    // The lambda keeps `this`, so the object must stay in place until the join; it can be neither
    // copied nor moved.
    worker_ = platform::Thread([this](const std::stop_token& stop) { return Work(stop); });
}

UpdateCheckResult UpdateCheck::Wait() {
    // On the GUI thread the desktop goes on meanwhile: the worker's boxes
    // are shown there.
    const platform::ThreadHandle worker = worker_.Handle();
    const bool ended = platform::ModalWait(
        [&worker](std::chrono::milliseconds wait) {
            // A negative wait becomes 0, and the top stays one short of 0xFFFFFFFF, the Win32
            // value for an endless wait, so the cast can neither wrap nor turn a long limit into
            // forever.
            auto ms = std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, 0xFFFFFFFE);
            return worker.Wait(static_cast<std::uint32_t>(ms)) == platform::kWaitObject0;
        },
        limit_);
    if (!ended) {
        worker_.RequestStop();
    }
    worker_.Join();
    request_.password.Clear();
    // A worker that finishes between the timeout and the join still counts as abandoned: its
    // result_ is dropped and only the answered flag is passed on.
    if (!ended) {
        UpdateCheckResult abandoned;
        abandoned.outcome = UpdateOutcome::kAbandoned;
        abandoned.answerBegun = answered_->load();
        return abandoned;
    }
    return result_;
}

bool UpdateCheck::HoldsPassword() const {
    return !request_.password.Empty();
}

UpdateCheckResult UpdateCheck::Run(UpdateCheckRequest request, std::chrono::milliseconds limit,
                                   UpdateNotifier notify) {
    UpdateCheck check(std::move(request), limit, std::move(notify));
    check.Start();
    return check.Wait();
}

std::uint32_t UpdateCheck::Work(const std::stop_token& stop) {
    platform::HttpRequest get;
    get.url = request_.url;
    get.userAgent = kUpdateAgent;
    // A backstop for a worker nobody waits for; the wait's limit decides.
    get.timeLimit = 2 * limit_;
    get.proxy = request_.proxy;
    get.stop = stop;
    get.answered = answered_;
    if (request_.authenticate) {
        get.credentials = platform::HttpCredentials{request_.user, request_.password.View()};
    }
    platform::HttpResponse response = platform::HttpGet(get);
    // The credentials were built from a view of the password, so they go before its bytes are
    // overwritten. Both happen ahead of the failure return and the notifier, so no password is
    // held while a box stands open.
    get.credentials.reset();
    request_.password.Clear();
    if (!response.Ok()) {
        result_.outcome = UpdateOutcome::kConnectionFailed;
        result_.error = response.error;
        result_.detail = std::move(response.detail);
        return 1;
    }
    result_.status = response.status;
    // The body as the HTTP layer read it: at most the announced length (and
    // its own limit), also when no length was announced (a chunked reply
    // still carries the file). An error status carries no file at all.
    const bool served = response.status >= 200 && response.status <= 299;
    result_.outcome = served ? DecideUpdate(response.body) : UpdateOutcome::kServerError;
    // A failed connection has already returned, so it never reaches the notifier. A stop seen here
    // suppresses the notice; a later one reaches the notifier through the token it is given.
    if (notify_ && !stop.stop_requested()) {
        const char* text = result_.outcome == UpdateOutcome::kServerError
                               ? ServerErrorText(result_.status)
                               : UpdateOutcomeText(result_.outcome);
        bool yes = notify_({result_.outcome, text, stop});
        // A Yes to a text that is no question, such as the latest-version one, opens nothing.
        result_.openDownloadPage = yes && IsUpdateQuestion(result_.outcome);
    }
    return 0;
}

}  // namespace qm::options
