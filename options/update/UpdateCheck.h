#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "options/update/Password.h"
#include "options/update/UpdateConnection.h"
#include "options/update/UpdateVersion.h"
#include "platform/http/Http.h"
#include "platform/thread/Thread.h"

namespace qm::options {

inline constexpr char kUpdateAgent[] = "Quillmark Update Page";
inline constexpr std::chrono::milliseconds kUpdateTimeLimit{100000};

struct UpdateCheckRequest {
    std::string url;  // the server's file: UpdateFileUrl(server, path)
    std::optional<platform::HttpProxy> proxy;
    bool authenticate = false;
    std::string user;
    // Sent only when `authenticate` is on; cleared when the check ends.
    Password password;
};

// The request for one file with the stored connection settings.
UpdateCheckRequest MakeUpdateCheckRequest(std::string_view server, std::string_view path,
                                          const UpdateConnection& connection, Password password);

struct UpdateCheckResult {
    UpdateOutcome outcome = UpdateOutcome::kConnectionFailed;
    platform::HttpError error = platform::HttpError::kNone;  // kConnectionFailed
    std::string detail;                                      // kConnectionFailed, for logs
    long status = 0;                // the reply's HTTP status, when one arrived
    bool answerBegun = false;       // kAbandoned: the server had begun to answer
    bool openDownloadPage = false;  // a question answered Yes
};

// What the worker tells the user, on the worker's thread: one of the three
// outcome texts; true for Yes to a question. `stop` is triggered when the
// check is abandoned; a box still open must then close (its answer counts
// for nothing).
struct UpdateNotice {
    UpdateOutcome outcome;
    const char* text;
    std::stop_token stop;
};
using UpdateNotifier = std::function<bool(const UpdateNotice&)>;

// One update check on a worker thread of its own. Start runs it; Wait gives
// it the time limit, and a worker still running then is abandoned: its
// transfer is cancelled and the worker joined before Wait returns, and
// nothing of it is shown afterwards.
class UpdateCheck {
public:
    UpdateCheck(UpdateCheckRequest request, std::chrono::milliseconds limit = kUpdateTimeLimit,
                UpdateNotifier notify = {});
    // Abandons a check still running.
    // The server has begun its answer (its status line arrived); from any
    // thread.
    bool AnswerBegun() const { return answered_->load(); }
    ~UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    void Start();
    UpdateCheckResult Wait();
    // The password is still held (until the worker has used it).
    bool HoldsPassword() const;

    // Start and Wait.
    static UpdateCheckResult Run(UpdateCheckRequest request,
                                 std::chrono::milliseconds limit = kUpdateTimeLimit,
                                 UpdateNotifier notify = {});

private:
    std::uint32_t Work(const std::stop_token& stop);

    // Written before the worker starts, read by it alone while it runs.
    UpdateCheckRequest request_;
    std::chrono::milliseconds limit_;
    UpdateNotifier notify_;
    // Written by the worker; read after it is joined.
    UpdateCheckResult result_;
    std::shared_ptr<std::atomic<bool>> answered_ = std::make_shared<std::atomic<bool>>(false);
    platform::Thread worker_;  // last: joined before the members above go
};

}  // namespace qm::options
