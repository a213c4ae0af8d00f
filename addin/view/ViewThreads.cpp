#include "addin/view/ViewThreads.h"

namespace qm::addin {

using namespace platform;

namespace {

std::uint32_t WaitAndPrint(ViewState& state, const ViewRequest& request,
                           const std::stop_token& stop) {
    if (!request.parseThread) {
        return kGaveUp;
    }
    if (request.parseThread.IsRunning() &&
        request.parseThread.Wait(request.parseTimeMs, stop) != kWaitObject0) {
        return kGaveUp;  // the parse goes on; a later View prints
    }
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
        state.DiscardIf(request.database.get());
    }
    state.ClearWatchdogThread(request);
    return 0;
}

}  // namespace qm::addin
