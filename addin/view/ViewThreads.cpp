#include "addin/view/ViewThreads.h"

#include <optional>

#include "addin/view/ParseReport.h"

namespace qm::addin {

using namespace platform;

namespace {

// Tells the IDE what the request's parse met once it has ended, once a
// parse: the first of the View threads to see its end tells, from the tree
// as the parse left it.
void TellParseEnd(ViewState& state, const ViewRequest& request, const std::stop_token& stop) {
    if (!request.parseReport || !request.database || request.parseThread.IsRunning() ||
        !state.ClaimParseReport(request)) {
        return;
    }
    const bool complete = !request.parseThread.StopRequested();
    ParseReport report;
    if (complete) {
        std::optional<engine::CKeywordDatabase::Access> access = request.database->Lock(stop);
        // A parse started since has emptied the tree, or is about to: its
        // own View tells of it.
        if (!access || !state.IsLatestParse(request)) {
            return;
        }
        report = ReportOfParse(**access);
    }
    // Outside the lock: the IDE may take its time.
    static_cast<void>(TellParseEnded(*request.parseReport, complete, report));  // told or not
}

std::uint32_t WaitAndPrint(ViewState& state, const ViewRequest& request,
                           const std::stop_token& stop) {
    if (!request.parseThread) {
        return kGaveUp;
    }
    if (request.parseThread.IsRunning() &&
        request.parseThread.Wait(request.parseTimeMs, stop) != kWaitObject0) {
        return kGaveUp;  // the parse goes on; a later View prints
    }
    TellParseEnd(state, request, stop);  // before the listing's first line
    if (stop.stop_requested() || !request.job) {
        return kGaveUp;
    }
    ThreadHandle output = request.job->Start();
    const bool stopped = output.Wait(kInfinite, stop) == kWaitStopped;
    if (stopped) {
        output.RequestStop();  // it leaves before its next line
    }
    state.ClearWaitThread(request);
    return stopped ? kGaveUp : 0;
}

}  // namespace

std::uint32_t OutputWaitThread(ViewState& state, const ViewRequest& request,
                               const std::stop_token& stop) {
    const std::uint32_t result = WaitAndPrint(state, request, stop);
    PostMessage(request.notify, host::kViewEndedMessage, result, 0);
    return result;
}

std::uint32_t OutputWatchdogThread(ViewState& state, const ViewRequest& request,
                                   const std::stop_token& stop) {
    ThreadHandle wait = state.WaitThreadOf(request);
    if (!wait) {
        state.ClearWatchdogThread(request);  // the wait has ended already
        return kGaveUp;
    }
    // A wait that ended right at the limit has printed everything: nothing
    // to stop, nothing to discard.
    if (wait.Wait(request.showTimeMs, stop) == kWaitTimeout && wait.IsRunning()) {
        // The wait stops its output job; the parse leaves after its current
        // file with the lock released. Both keep their objects alive.
        wait.RequestStop();
        if (request.database) {
            request.database->Stop();
        }
        TellParseEnd(state, request, stop);  // stopped, unless the wait had told of it
        state.DiscardIf(request.database.get());
    }
    state.ClearWatchdogThread(request);
    return 0;
}

}  // namespace qm::addin
