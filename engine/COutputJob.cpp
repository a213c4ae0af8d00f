/*
 * Prints a database's findings to a sink, either on a thread of its own (Start) or on the caller's
 * (Print). Both copy the job's fields into a Request and run PrintRequest on it, so later changes
 * to the job do not reach a print under way. Findings are collected under the database lock, then
 * sorted and printed without it.
 */
#include "engine/COutputJob.h"

#include "engine/CKeywordDatabase.h"
#include "engine/FindingListing.h"
#include "platform/thread/Cores.h"

namespace qm::engine {

namespace {

// Returns how many findings were printed. A parse holds the database lock until it ends, so the
// wait for it takes the stop token; a stop there or while collecting gives 0.
std::size_t PrintRequest(const COutputJob::Request& request, const std::stop_token& stop) {
    FindingListing listing(FindingListing::Request{request.keyword, request.project,
                                                   request.sortKeys, platform::UsableCores(),
                                                   request.format, request.projectNames});
    if (request.database) {
        std::optional<CKeywordDatabase::Access> state = request.database->Lock(stop);
        if (!state || !listing.Collect(**state, stop)) {
            return 0;
        }
    }
    // The lock is free again: ordering and printing read the listing only.
    listing.Sort();
    if (!request.sink) {
        return 0;
    }
    IOutputSink& sink = *request.sink;
    if (sink.TakesBlocks()) {
        return listing.PrintBlocks([&](std::string_view lines) { return sink.PrintLines(lines); },
                                   stop);
    }
    std::size_t printed = 0;
    for (; printed < listing.Size(); ++printed) {
        if (stop.stop_requested()) {
            break;
        }
        sink.PrintLine(listing.Line(printed));
    }
    return printed;
}

}  // namespace

COutputJob::COutputJob(std::shared_ptr<IOutputSink> sink,
                       std::shared_ptr<CKeywordDatabase> database, std::string keyword,
                       std::string project)
    : sink_(std::move(sink)),
      database_(std::move(database)),
      keyword_(std::move(keyword)),
      project_(std::move(project)) {}

COutputJob::~COutputJob() {
    // Called from the output thread itself (a print that discards the job),
    // the join becomes a detach; the thread holds its own request.
    StopThread();
}

void COutputJob::AddSortKey(FindingColumn column) {
    sortKeys_.push_back(column);
}

// The thread ends before the keys are cleared. Sink, database and keyword stay, so the job can be
// started again.
void COutputJob::Reset() {
    StopThread();
    sortKeys_.clear();
}

void COutputJob::StopThread() {
    platform::Thread thread;
    {
        // Waits for a Start that is still storing the thread.
        std::lock_guard guard(threadMutex_);
        // Moved out under the mutex but joined after its release, so that a long print does not
        // block other users of the mutex.
        thread = std::move(thread_);
    }
    thread.RequestStop();
    thread.Join();
}

std::shared_ptr<const COutputJob::Request> COutputJob::MakeRequest() const {
    return std::make_shared<const Request>(
        Request{sink_, database_, sortKeys_, keyword_, project_, format_, projectNames_});
}

// While the thread is joinable, a further call returns its handle and starts no second print.
platform::ThreadHandle COutputJob::Start() {
    std::lock_guard guard(threadMutex_);
    if (!thread_.Joinable()) {
        thread_ = platform::Thread([request = MakeRequest()](const std::stop_token& stop) {
            PrintRequest(*request, stop);
            return 0u;
        });
    }
    return thread_.Handle();
}

// Runs outside `thread_`, so Reset does not end it; only the caller's token does.
std::size_t COutputJob::Print(const std::stop_token& stop) {
    return PrintRequest(*MakeRequest(), stop);
}

}  // namespace qm::engine
