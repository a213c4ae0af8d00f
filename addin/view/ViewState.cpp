#include "addin/view/ViewState.h"

#include <system_error>

#include "addin/view/ViewThreads.h"

namespace qm::addin {

using namespace platform;

std::shared_ptr<engine::CKeywordDatabase> ViewState::MakeDatabase(
    std::vector<std::string> projects, std::vector<std::string> keywords) const {
    if (factory_) {
        return factory_(std::move(projects), std::move(keywords));
    }
    return std::make_shared<engine::CKeywordDatabase>(std::move(projects), std::move(keywords));
}

void ViewState::Discard() {
    std::shared_ptr<engine::CKeywordDatabase> dropped;
    {
        auto fields = Lock();
        fields->parseStarted = false;
        fields->parseThread = ThreadHandle();
        dropped = std::move(fields->database);
    }
    // Outside the lock: the last owner's destructor waits for its parse.
}

void ViewState::DiscardIf(const engine::CKeywordDatabase* expected) {
    std::shared_ptr<engine::CKeywordDatabase> dropped;
    {
        auto fields = Lock();
        if (expected == nullptr || fields->database.get() != expected) {
            return;
        }
        fields->parseStarted = false;
        fields->parseThread = ThreadHandle();
        dropped = std::move(fields->database);
    }
}

bool ViewState::StartView(const std::shared_ptr<const ViewRequest>& request) {
    // The lock is held while the threads start, so neither can look for its
    // handle before it is stored.
    auto fields = Lock();
    fields->outputJob = request->job;
    fields->request = request;
    try {
        wait_ = Thread([this, request](const std::stop_token& stop) {
            return OutputWaitThread(*this, *request, stop);
        });
    } catch (const std::system_error&) {
        fields->request.reset();
        return false;
    }
    fields->waitThread = wait_.Handle();
    try {
        watchdog_ = Thread([this, request](const std::stop_token& stop) {
            return OutputWatchdogThread(*this, *request, stop);
        });
        fields->watchdogThread = watchdog_.Handle();
    } catch (const std::system_error&) {
        // Unwatched: the request is bounded by the parse time and the print.
    }
    return true;
}

void ViewState::StopView() {
    std::shared_ptr<engine::COutputJob> job;
    {
        auto fields = Lock();
        job = std::move(fields->outputJob);
        fields->request.reset();
        fields->waitThread = ThreadHandle();
        fields->watchdogThread = ThreadHandle();
    }
    // Outside the lock, which the threads take on their way out.
    wait_.RequestStop();
    watchdog_.RequestStop();
    wait_.Join();
    watchdog_.Join();
    // Empty from here on, so nobody mistakes them for a later request's.
    wait_ = Thread();
    watchdog_ = Thread();
    if (job) {
        job->Reset();  // stops its output thread before anything else goes
    }
}

void ViewState::Shutdown() {
    StopView();
    Discard();
}

ThreadHandle ViewState::WaitThreadOf(const ViewRequest& request) {
    auto fields = Lock();
    return fields->request.get() == &request ? fields->waitThread : ThreadHandle();
}

void ViewState::ClearWaitThread(const ViewRequest& request) {
    auto fields = Lock();
    if (fields->request.get() == &request) {
        fields->waitThread = ThreadHandle();
    }
}

void ViewState::ClearWatchdogThread(const ViewRequest& request) {
    auto fields = Lock();
    if (fields->request.get() == &request) {
        fields->watchdogThread = ThreadHandle();
    }
}

bool ViewState::ClaimParseReport(const ViewRequest& request) {
    auto fields = Lock();
    if (request.parseSerial != fields->parseSerial ||
        fields->reportedSerial == fields->parseSerial) {
        return false;
    }
    fields->reportedSerial = fields->parseSerial;
    return true;
}

bool ViewState::IsLatestParse(const ViewRequest& request) {
    return Lock()->parseSerial == request.parseSerial;
}

}  // namespace qm::addin
